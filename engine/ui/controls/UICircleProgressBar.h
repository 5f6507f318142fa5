#pragma once

#include "engine/renderer/Color.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <optional>

namespace F2 {

namespace renderer {
class Canvas;
}

// The ring widgets draw only while the element's shader is this one.
inline constexpr const char* kRingShader = "timer";
// The alpha of the faint full ring drawn in the element's colour.
inline constexpr std::uint8_t kFaintRingAlpha = 51;

// Strokes the arc between two angles (radians, counter-clockwise on screen) of the ellipse that borders a
// width x height element, centred on the border, with a solid pen and no fill.
void strokeBorderArc(renderer::Canvas& canvas, float width, float height, std::uint32_t color,
                     float lineWidth, double fromAngle, double toAngle);
// The whole ellipse.
void strokeBorderRing(renderer::Canvas& canvas, float width, float height, std::uint32_t color,
                      float lineWidth);

// One arc on a faint full ring (markup "circle_progress"), drawn on the canvas while the element's shader is
// "timer". The progress lives in the element's alpha (alpha = 1 - progress), so that the style sheet's alpha
// transitions animate it.
class UICircleProgressBar : public UIControl {
public:
    static constexpr const char* kTag = "circle_progress";
    static constexpr float kDefaultLineWidthFactor = 0.07f;

    UICircleProgressBar();
    ~UICircleProgressBar() override;
    static void registerClass();

    // Animates the alpha from where it is to 1 - value over the duration (ms), dropping running animations.
    void setProgress(double value, double durationMs);
    double progressValue() const { return m_value; }
    void setRingColor(Color color) { setDrawnValue(m_ringColor, color); }
    void clearRingColor() { setDrawnValue(m_ringColor, std::nullopt); }
    void setFullColor(Color color) { setDrawnValue(m_fullColor, color); }
    void clearFullColor() { setDrawnValue(m_fullColor, std::nullopt); }
    const std::optional<Color>& ringColor() const { return m_ringColor; }
    const std::optional<Color>& fullColor() const { return m_fullColor; }
    // Line width as a fraction of the element's width.
    void setLineWidthFactor(float factor) { setDrawnValue(m_lineWidthFactor, factor); }

    void drawContent(renderer::Canvas& canvas) override;
    // A style must not change the progress: the alpha goes back to 1 - value.
    void styleApplied() override;
    void onUpdate() override;
    UIElement* clone() override;

private:
    std::optional<Color> m_ringColor;
    std::optional<Color> m_fullColor;
    float m_lineWidthFactor = kDefaultLineWidthFactor;
    double m_value = 0.0;
};

} // namespace F2
