#pragma once

#include "engine/ui/animation/AnimationBuilders.h"

namespace F2 {

// Moves an element between two positions given as fractions of its parent's size, read again at every step,
// so that a motion of one parent width stays right while the parent is resized. A position not given is
// (0, 0), not where the element stands. An element without a parent is not moved.
class PositionInParentAnimation : public PropertyBaseAnimation<PositionInParentAnimation> {
public:
    explicit PositionInParentAnimation(float durationMs)
        : PropertyBaseAnimation(durationMs) {}
    std::unique_ptr<IAnimation> build() override;

    // Places the element at the eased progress t between the two positions.
    static void apply(UIElement& element, const OptionalPoint& from, const OptionalPoint& to, float t);

    OptionalPoint from;
    OptionalPoint to;
};

} // namespace F2
