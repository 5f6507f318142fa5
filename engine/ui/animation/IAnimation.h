#pragma once

#include <memory>

namespace F2 {

class UIElement;

// A running animation. Groups own their animations and call these; an animation holds its element only
// weakly, so a destroyed element simply stops being animated.
class IAnimation {
public:
    virtual ~IAnimation() = default;
    // Binds the animation to the element and starts its clock; again restarts it.
    virtual void start(UIElement* element) = 0;
    // Advances to the current time; true once finished.
    virtual bool update() = 0;
    // Jumps to the end: the final step and the completion callbacks.
    virtual void finish() = 0;
};

// Describes an animation; build makes the running one (or none).
class IAnimationBuilder {
public:
    virtual ~IAnimationBuilder() = default;
    virtual std::unique_ptr<IAnimation> build() = 0;
};

// The process-wide factor every animation's delay and duration is multiplied by when it is built.
float animationDurationScale();
void setAnimationDurationScale(float scale);

// Builds the animation and hands it to the element; returns the element, for chaining.
UIElement* animate(IAnimationBuilder&& builder, UIElement* element);
UIElement* animate(IAnimationBuilder& builder, UIElement* element);
// Stops the element's animations where they are; returns the element.
UIElement* stopElementAnimations(UIElement* element);

} // namespace F2
