#pragma once

#include "engine/ui/widgets/ITextAnimation.h"

namespace F2 {

// The old text slides out sideways and fades while the new one slides in. Direction true slides to the
// left.
class HorizontalSlideAnimation final : public ITextAnimation {
public:
    HorizontalSlideAnimation(float duration, UString oldText, UString newText, bool direction, float travel,
                             float percentage);

    bool step(UIElement& element, renderer::Canvas& canvas, const Color& colour) override;
    // The placement at time fraction t for the element's text layout and width.
    TextAnimationFrame frameAt(float t, const TextLayout& layout, float width) const;
    bool finished() const { return m_finished; }

private:
    float m_duration;
    UString m_oldText;
    UString m_newText;
    std::int64_t m_start;
    bool m_direction;
    float m_newTextFactor;
    float m_travel;
    bool m_finished = false;
};

} // namespace F2
