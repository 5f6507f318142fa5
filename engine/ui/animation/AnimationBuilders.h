#pragma once

#include "engine/ui/animation/Easing.h"
#include "engine/ui/animation/IAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace F2 {

struct AnimationTiming;

// The settings every animation builder has: callbacks, delay and repeats.
template <class Derived> class AnimationBuilder : public IAnimationBuilder {
public:
    std::function<void()> onUpdate;
    std::function<void()> onFinish;
    float delay = 0.0f;
    // 0 plays once, n plays n further times, -1 for ever.
    std::int32_t repeatCount = 0;
};

// A builder that drives element properties from a start to an end value. A value not set is taken from
// the element when the first step runs.
template <class Derived> class PropertyBaseAnimation : public AnimationBuilder<Derived> {
public:
    EasingFunction easing = nullptr;
    float duration = 0.0f;
    bool sameDirectionOnRepeat = true;
    bool reversed = false;
    bool includeChildren = true;

protected:
    explicit PropertyBaseAnimation(float durationMs)
        : duration(durationMs) {}
    // Moves the callbacks out of the builder.
    AnimationTiming takeTiming();
};

using OptionalFloat = std::optional<float>;
struct OptionalPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool set = false;
};

// The alpha channel of the element's colour; the subtree follows.
class AlphaAnimation : public PropertyBaseAnimation<AlphaAnimation> {
public:
    AlphaAnimation(float durationMs, float alpha);
    // Blinks `count` times (1 -> 0 -> 1) in the total time.
    static AlphaAnimation blink(float totalMs, int count);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat from;
    OptionalFloat to;
    bool syncVisibility = false;
};

class OpacityAnimation : public PropertyBaseAnimation<OpacityAnimation> {
public:
    OpacityAnimation(float durationMs, float fromOpacity, float toOpacity);
    // Fades to the value; at the end the element is shown when visible, hidden when not.
    static OpacityAnimation create(float durationMs, float opacity);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat from;
    OptionalFloat to;
    bool syncVisibility = false;

private:
    explicit OpacityAnimation(float durationMs);
};

// The position within the parent; the layout leaves the element where the animation puts it meanwhile.
class PositionAnimation : public PropertyBaseAnimation<PositionAnimation> {
public:
    PositionAnimation(float durationMs, float x, float y);
    std::unique_ptr<IAnimation> build() override;

    OptionalPoint from;
    OptionalPoint to;
};

// Moves the element by (to - from) relative to where it is; an unset offset counts as (0, 0).
class TranslateAnimation : public PropertyBaseAnimation<TranslateAnimation> {
public:
    TranslateAnimation(float durationMs, float fromX, float fromY);
    std::unique_ptr<IAnimation> build() override;

    OptionalPoint from;
    OptionalPoint to;
};

class ResizeAnimation : public PropertyBaseAnimation<ResizeAnimation> {
public:
    ResizeAnimation(float durationMs, float width, float height);
    ResizeAnimation(float durationMs, float width);
    // To the width in 150 ms.
    explicit ResizeAnimation(float width);
    static ResizeAnimation toHeight(float durationMs, float height);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat widthFrom;
    OptionalFloat widthTo;
    OptionalFloat heightFrom;
    OptionalFloat heightTo;
};

// The size as percentages of the parent's; the width and height follow them.
class ResizeInParcentAnimation : public PropertyBaseAnimation<ResizeInParcentAnimation> {
public:
    explicit ResizeInParcentAnimation(float durationMs);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat widthFrom;
    OptionalFloat widthTo;
    OptionalFloat heightFrom;
    OptionalFloat heightTo;
};

class ScaleAnimation : public PropertyBaseAnimation<ScaleAnimation> {
public:
    // From `fromScale` to normal size.
    ScaleAnimation(float durationMs, float fromScale);
    // About the centre to `scale`, from `fromScale` unless it is 0 (then from the current scale).
    ScaleAnimation(float durationMs, float scale, float fromScale);
    // Only the pivot, 150 ms; the caller sets the scales.
    static ScaleAnimation withPivot(float pivotX, float pivotY);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat scaleXFrom;
    OptionalFloat scaleXTo;
    OptionalFloat scaleYFrom;
    OptionalFloat scaleYTo;
    // Fractions of the size the scaling keeps in place.
    OptionalFloat pivotX;
    OptionalFloat pivotY;
    bool pivotFromPosition = false;

private:
    explicit ScaleAnimation(float durationMs, int);
};

class RotationAnimation : public PropertyBaseAnimation<RotationAnimation> {
public:
    // To the angle in the plane.
    RotationAnimation(float durationMs, float angle);
    static RotationAnimation aboutX(float durationMs, float angle);
    std::unique_ptr<IAnimation> build() override;

    OptionalFloat rotationXFrom;
    OptionalFloat rotationXTo;
    OptionalFloat rotationYFrom;
    OptionalFloat rotationYTo;
    OptionalFloat angleFrom;
    OptionalFloat angleTo;
    OptionalFloat pivotX;
    OptionalFloat pivotY;
    OptionalFloat relativePivotX;
    OptionalFloat relativePivotY;
};

// The content's scroll offsets, written directly (no layout, no limits).
class ScrollAnimation : public PropertyBaseAnimation<ScrollAnimation> {
public:
    ScrollAnimation(float durationMs, float x, float y);
    std::unique_ptr<IAnimation> build() override;

    OptionalPoint from;
    OptionalPoint to;
};

} // namespace F2
