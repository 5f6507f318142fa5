#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/ui/element/UIElement.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;
namespace renderer {
class Canvas;
struct Sprite;
} // namespace renderer

// A grid of colour swatches (markup "gridcolorpicker") from an explicit list or a hue and saturation
// palette; a click picks one and announces its colour. The hovered and the selected swatch grow with a
// short animation and may carry pens, outlines and a marker image of their own. Main thread only.
class UIGridColorPicker : public UIElement {
public:
    UIGridColorPicker();
    ~UIGridColorPicker() override;

    signal<void(Color)> colorSelected;

    std::uint32_t rows() const { return m_rows; }
    std::uint32_t cols() const { return m_cols; }
    // Changing the shape drops the scales; the selection indexes stay and refer to the new grid.
    void setRows(std::uint32_t rows);
    void setCols(std::uint32_t cols);
    const std::vector<Color>& colors() const { return m_colors; }
    // Announces the colour of the selected cell when it changes with the list.
    void setColors(std::vector<Color> colors);
    // rows x cols greys of brightness v in the first row to full hues in the last.
    void setPaletteValue(float value);
    // false for a cell outside the grid; selects without announcing.
    bool selectCell(int row, int col);
    // Selects the first cell holding the colour's red, green and blue opaque; no announcement.
    bool selectColor(Color color);
    void clearSelection(bool animate);
    // The hit cell becomes selected and its colour is announced; false when the point hits no swatch.
    bool pick(float x, float y);
    int selectedRow() const { return m_selectedRow; }
    int selectedCol() const { return m_selectedCol; }
    int hoveredRow() const { return m_hoveredRow; }
    int hoveredCol() const { return m_hoveredCol; }
    // The cell's current scale (1 before any animation).
    float scaleOf(int row, int col) const;
    // The cell under the point (element coordinates), or (-1, -1).
    std::pair<int, int> hitTest(float x, float y);
    void finishAnimations();

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;
    void onClick(float x, float y) override;
    void onMove(float x, float y) override { hover(x, y); }
    void onPointerEnter(float x, float y) override { hover(x, y); }
    void onPointerLeave() override;
    void onDeactivated() override;
    UIElement* clone() override;

    // Markup values, public for the attribute table.
    float rounding = 0.0f;
    renderer::canvas::Pen normalPen;
    renderer::canvas::Pen hoveredPen;
    renderer::canvas::Pen selectedPen;
    renderer::canvas::Pen selectedOutline;
    renderer::canvas::Pen hoveredOutline;
    const renderer::Sprite* selectedSprite = nullptr;
    std::string selectedSpriteName;
    Color defaultColor{0, 0, 0, 255};
    float hoveredScale = 1.2f;
    float selectedScale = 1.3f;
    float gapX = 0.0f;
    float gapY = 0.0f;
    // Nanoseconds.
    std::int64_t animDuration = 250'000'000;

private:
    struct Swatch {
        float scale;
        renderer::canvas::RectF rect;
        Color color;
        bool selected;
        bool hovered;
    };
    struct Animation {
        std::int64_t start;
        std::uint32_t cell;
        float from;
        float to;
    };

    void setSelected(int row, int col);
    void setHovered(int row, int col);
    void hover(float x, float y);
    void fillScales();
    void animate(std::uint32_t cell, float to);
    bool validCell(int row, int col) const;
    Color colorOf(std::uint32_t cell) const;
    renderer::canvas::RectF cellRect(int row, int col, float scale);
    void drawSwatch(renderer::Canvas& canvas, const Swatch& swatch, const renderer::canvas::Pen& pen);
    static std::int64_t nowNs();

    std::uint32_t m_rows = 0;
    std::uint32_t m_cols = 0;
    int m_selectedRow = -1;
    int m_selectedCol = -1;
    int m_hoveredRow = -1;
    int m_hoveredCol = -1;
    std::vector<Color> m_colors;
    std::vector<float> m_scales;
    std::vector<Swatch> m_deferred;
    std::deque<Animation> m_animations;
};

} // namespace F2
