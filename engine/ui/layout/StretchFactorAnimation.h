#pragma once

#include "engine/ui/animation/AnimationBuilders.h"

namespace F2 {

// The stretch factor of a stack panel (nothing on other elements); never below 0. Starts at `from` (1 when
// unset) and ends at `to` (1 when unset); every change lays the panel's parent out at once.
class StretchFactorAnimation : public PropertyBaseAnimation<StretchFactorAnimation> {
public:
    StretchFactorAnimation(float durationMs, float fromFactor, float toFactor);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat from;
    OptionalFloat to;
};

} // namespace F2
