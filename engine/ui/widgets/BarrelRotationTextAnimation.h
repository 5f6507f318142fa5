#pragma once

#include "engine/ui/widgets/ITextAnimation.h"

namespace F2 {

// The old text rolls out vertically, shrinking and fading, while the new one rolls in, as on a turning drum.
// Direction 1 rolls downwards, 0 upwards.
class BarrelRotationTextAnimation final : public ITextAnimation {
public:
    BarrelRotationTextAnimation(float duration, UString oldText, UString newText, std::int32_t direction,
                                float travel, float percentage, float alphaFloor);

    bool step(UIElement& element, renderer::Canvas& canvas, const Color& colour) override;
    // The placement at time fraction t for the element's text layout.
    TextAnimationFrame frameAt(float t, const TextLayout& layout) const;
    bool finished() const { return m_finished; }

private:
    UString m_oldText;
    UString m_newText;
    std::int64_t m_start;
    float m_duration;
    std::int32_t m_direction;
    float m_minScale;
    float m_alphaFloor;
    float m_travel;
    bool m_finished = false;
};

} // namespace F2
