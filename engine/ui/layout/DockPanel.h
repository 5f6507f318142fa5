#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/layout/MouseEventsElementHandler.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2 {

class AttributeRegistry;

// A grid in percent of the panel's size: row heights top to bottom, column widths left to right, and per
// part its first cell and, for a block, its last cell (cells numbered row by row).
struct DockScheme {
    std::vector<float> rowHeights;
    std::vector<float> columnWidths;
    std::vector<std::vector<std::int32_t>> parts;

    bool empty() const { return rowHeights.empty() || columnWidths.empty(); }
    bool operator==(const DockScheme&) const = default;
};

// A grid line the pointer can take: id -(c + 1) is the vertical line right of column c, id r + 1 the
// horizontal line below row r; the edges are in the panel's coordinates.
struct DragArea {
    std::int32_t id = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The container of the grid of charts: its visible children, the parts, take the rectangles of a dock
// scheme, with borders of `borderWidth` on each side of an inner grid line. With an event source the user
// drags grid lines (within minimum part sizes) and swaps parts by dragging them by their top strip, while
// the part under the pointer is highlighted. Markup tag "dockpanel". Main thread only.
class DockPanel : public MouseEventsElementHandler {
public:
    static constexpr int kKind = 14;
    using RectF = renderer::canvas::RectF;

    DockPanel();
    ~DockPanel() override;

    // For a part whose placement finished, and for one that was placed into another part's slot.
    signal<void(UIElement*)> geometryChanged;
    signal<void(UIElement*)> partMoved;

    // Another name makes the next arrangement look the scheme up again; the same name changes nothing.
    void setSchemeName(const std::string& name);
    void setScheme(const std::string& name, const DockScheme& scheme);
    DockScheme currentScheme() const { return m_scheme; }
    std::string currentSchemeName() const { return m_schemeName; }
    const std::unordered_map<std::string, DockScheme>& schemes() const { return m_schemes; }
    void setAnimations(bool enabled, std::int64_t moveMs, std::int64_t fadeMs);
    bool isDraggingPart() const { return m_dragIndex != -1; }
    // Puts a dragged part back at once and forgets the grid lines.
    void cancelDrag();
    // Lays the panel out at once.
    void refreshLayout();

    void setBorderWidth(float width) { setDrawnValue(m_borderWidth, width); }
    float borderWidth() const { return m_borderWidth; }
    void setBorderColor(Color color) { setDrawnValue(m_borderColor, color); }
    Color borderColor() const { return m_borderColor; }
    void setDragAreaColor(Color color) { setDrawnValue(m_dragAreaColor, color); }
    Color dragAreaColor() const { return m_dragAreaColor; }
    void setMinPartSize(float width, float height) {
        m_minPartWidth = width;
        m_minPartHeight = height;
    }
    void setHandle(float insetLeft, float insetTop, float insetRight, float height);

    const std::vector<DragArea>& dragAreas() const { return m_dragAreas; }
    int draggedColumnLine() const { return m_draggedColumnLine; }
    int draggedRowLine() const { return m_draggedRowLine; }
    int cursorKind() const { return m_cursorKind; }
    UIElement* hoveredPart() const { return m_hoveredPart; }
    UIElement* dragGhost() const { return m_dragGhost; }
    RectF highlight() const { return m_highlight; }
    RectF previousHighlight() const { return m_previousHighlight; }
    // The alphas the highlights are drawn with now (fading in and out); -1 for one that is not drawn.
    std::pair<int, int> highlightAlphas();

    // The rectangles of the scheme's parts in the panel's coordinates; parts naming cells outside the grid
    // give none. With drag areas, the panel's are rebuilt.
    void computePartRects(const DockScheme& scheme, bool buildDragAreas, std::vector<RectF>& out);
    // Moves and sizes the part, animated when animations are on.
    void placePart(UIElement* part, const RectF& rect, bool moved);

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    // The highlights, over the parts.
    void drawOverlay(renderer::Canvas& canvas) override;
    // Highlights fading in or out are drawn again in every frame until they end.
    void onUpdate() override;
    // The arrangement.
    void afterLayout() override;
    // Dock panels cannot be copied: logged, and nothing is made.
    UIElement* clone() override;
    bool onHover(float x, float y) override;
    bool onDragStart(float x, float y) override;
    bool onDragMove(float x, float y) override;
    bool onDragEnd(float x, float y) override;

    static AttributeRegistry& attributeTable();
    // The class record, the attribute table and the "dockpanel" tag; idempotent.
    static void registerClass();
    // The built-in schemes by name ("default_3_1" ...).
    static const std::unordered_map<std::string, DockScheme>& builtInSchemes();

private:
    bool hitTest(float x, float y, bool drag);
    int computeCursorKind() const;
    void applyCursor(int kind);
    Color dragColor() const;
    void enableChildren(bool enabled);
    RectF partRect(UIElement* part);
    bool resizeGrid(float x, float y);
    // Drops the ghost and puts the lifted part back at its place in the child list.
    UIElement* putBackLiftedPart();

    int m_cursorKind = 0;
    DockScheme m_scheme;
    std::string m_schemeName;
    std::unordered_map<std::string, DockScheme> m_schemes;
    float m_minPartWidth = 320.0f;
    float m_minPartHeight = 140.0f;
    std::vector<DragArea> m_dragAreas;
    int m_draggedColumnLine = -1;
    int m_draggedRowLine = -1;
    bool m_animationsEnabled = false;
    float m_moveDurationMs = 0.0f;
    float m_fadeDurationMs = 0.0f;
    // Milliseconds of the application clock.
    std::int64_t m_fadeStart = 0;
    float m_borderWidth = 0.0f;
    Color m_borderColor{0, 0, 0, 255};
    float m_handleInsetLeft = 0.0f;
    float m_handleInsetTop = 0.0f;
    float m_handleInsetRight = 0.0f;
    float m_handleHeight = 14.0f;
    Color m_dragAreaColor;
    RectF m_highlight;
    RectF m_previousHighlight;
    UIElement* m_hoveredPart = nullptr;
    UIElement* m_dragGhost = nullptr;
    int m_dragIndex = -1;
    std::pair<float, float> m_partStartPosition{0.0f, 0.0f};
    std::pair<float, float> m_lastPointer{0.0f, 0.0f};
};

} // namespace F2
