#include "engine/ui/widgets/BarrelRotationTextAnimation.h"

#include "engine/renderer/TextLayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

namespace F2 {

BarrelRotationTextAnimation::BarrelRotationTextAnimation(float duration, UString oldText, UString newText,
                                                         std::int32_t direction, float travel,
                                                         float percentage, float alphaFloor)
    : m_oldText(std::move(oldText))
    , m_newText(std::move(newText))
    , m_start(UIEnvironment::current().elapsedMs())
    , m_duration(duration)
    , m_direction(direction)
    , m_minScale(percentage * 0.01f)
    , m_alphaFloor(alphaFloor)
    , m_travel(travel) {}

TextAnimationFrame BarrelRotationTextAnimation::frameAt(float t, const TextLayout& layout) const {
    const float f = m_minScale;
    const float d = m_alphaFloor;
    const float s = (m_direction != 0 ? -1.0f : 1.0f) * m_travel;
    TextAnimationFrame frame;
    frame.t = t;
    frame.newAlpha = (1.0f - d) * t + d;
    frame.oldAlpha = (1.0f - d) * (1.0f - t) + d;
    frame.oldRect = movedBy(scaleTextBox(layout, (1.0f - t) * (1.0f - f) + f), 0.0f, -s * t);
    frame.newRect = movedBy(scaleTextBox(layout, (1.0f - f) * t + f), 0.0f, (1.0f - t) * s);
    // The more opaque text goes on top.
    frame.newFirst = t >= 0.5f;
    return frame;
}

bool BarrelRotationTextAnimation::step(UIElement& element, renderer::Canvas& canvas, const Color& colour) {
    float t = 0.0f;
    if (!advance(m_start, m_duration, m_finished, t))
        return false;
    m_frame = frameAt(t, element.textLayoutForDrawing());
    drawFrame(element, canvas, colour, m_oldText, m_newText);
    return true;
}

} // namespace F2
