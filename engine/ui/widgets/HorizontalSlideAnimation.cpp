#include "engine/ui/widgets/HorizontalSlideAnimation.h"

#include "engine/renderer/TextLayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

#include <cmath>

namespace F2 {

HorizontalSlideAnimation::HorizontalSlideAnimation(float duration, UString oldText, UString newText,
                                                   bool direction, float travel, float percentage)
    : m_duration(duration)
    , m_oldText(std::move(oldText))
    , m_newText(std::move(newText))
    , m_start(UIEnvironment::current().elapsedMs())
    , m_direction(direction)
    , m_newTextFactor(1.0f - percentage / 100.0f)
    , m_travel(travel) {}

TextAnimationFrame HorizontalSlideAnimation::frameAt(float t, const TextLayout& layout, float width) const {
    TextAnimationFrame frame;
    frame.t = t;
    frame.oldTextX = std::trunc(m_direction ? -width * t : width * t);
    const float incoming = m_newTextFactor * width * (1.0f - t);
    frame.newTextX = std::trunc(m_direction ? incoming : -incoming);
    // The textures keep this offset for the whole animation; the sliding is the texts' positions above.
    const float m = (m_direction ? -1.0f : 1.0f) * m_travel;
    const renderer::canvas::RectF box = layout.box();
    frame.oldRect = movedBy(box, -m, 0.0f);
    frame.newRect = movedBy(box, m, 0.0f);
    frame.oldAlpha = 1.0f - t;
    frame.newAlpha = t;
    return frame;
}

bool HorizontalSlideAnimation::step(UIElement& element, renderer::Canvas& canvas, const Color& colour) {
    float t = 0.0f;
    if (!advance(m_start, m_duration, m_finished, t))
        return false;
    m_frame = frameAt(t, element.textLayoutForDrawing(), element.getWidth());
    drawFrame(element, canvas, colour, m_oldText, m_newText);
    return true;
}

} // namespace F2
