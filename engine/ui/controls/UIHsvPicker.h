#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace F2 {

class AttributeRegistry;
namespace renderer {
class Canvas;
struct Sprite;
} // namespace renderer

// The hue and saturation plane of a colour picker (markup "hsvpicker"): all hues from left to right and
// saturations falling from the top, drawn at the current brightness by the "hsv_palette" effect, with a
// cursor image at the current colour. Pressing and dragging picks a colour; every change is announced with
// the colour. Main thread only.
class UIHsvPicker : public UIElement {
public:
    static constexpr std::uint8_t kNoEffect = 255;

    UIHsvPicker();
    ~UIHsvPicker() override;

    signal<void(Color)> colorChanged;

    // Changes smaller than 0.005 in every component are ignored.
    void setHsv(float hue, float saturation, float brightness);
    std::tuple<float, float, float> hsv() const { return {m_hue, m_saturation, m_brightness}; }
    void setBrightness(float value) { setHsv(m_hue, m_saturation, value); }
    // Red in bits 0-7, green 8-15, blue 16-23; hue, saturation and value in 0..1.
    static std::tuple<float, float, float> rgbToHsv(std::uint32_t color);
    static Color hsvToColor(float hue, float saturation, float brightness);

    void setCursor(const std::string& imageName);
    const std::string& cursorName() const { return m_cursorName; }
    float cursorScale() const { return m_cursorScale; }
    void setCursorScale(float scale) { setDrawnValue(m_cursorScale, scale); }
    std::uint8_t paletteEffect() const { return m_paletteEffect; }

    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void drawContent(renderer::Canvas& canvas) override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override { m_pressed = false; }
    void onMove(float x, float y) override;

private:
    void lookUpEffect(renderer::Canvas* canvas);

    float m_hue = 1.0f;
    float m_saturation = 1.0f;
    float m_brightness = 1.0f;
    std::uint8_t m_paletteEffect = kNoEffect;
    const renderer::Sprite* m_cursorImage = nullptr;
    std::string m_cursorName;
    float m_cursorScale = 1.0f;
    vec2f m_lastPointer;
    bool m_pressed = false;
    const renderer::Canvas* m_effectCanvas = nullptr;
};

} // namespace F2
