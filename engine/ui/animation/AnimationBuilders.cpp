#include "engine/ui/animation/AnimationBuilders.h"

#include "engine/ui/animation/CustomAnimationImpl.h"
#include "engine/ui/element/UIElement.h"

namespace F2 {

namespace {

float fill(OptionalFloat& value, float current) {
    if (!value)
        value = current;
    return *value;
}

void fill(OptionalPoint& value, float x, float y) {
    if (!value.set)
        value = {x, y, true};
}

float lerp(float from, float to, float p) {
    return from + (to - from) * p;
}

// Defaults for the parts a kind does not use.
struct NoStart {
    template <class A> void start(A&, UIElement&) {}
};
struct NoFinish {
    template <class A> void finish(A&, UIElement*) {}
};
struct NoChildStep {
    static constexpr bool kHasChildStep = false;
    template <class A> void childStep(A&, UIElement&, float) {}
};

void syncVisibilityTo(UIElement* element, float value) {
    if (!element)
        return;
    if (value > 0.0f)
        element->show();
    else
        element->hide();
}

struct AlphaSteps : NoStart {
    static constexpr bool kHasChildStep = true;
    OptionalFloat from, to;
    bool syncVisibility = false;

    template <class A> void start(A&, UIElement& element) {
        if (!element.isVisible())
            element.setAlphaImmediately(0.0f);
        element.show();
    }
    template <class A> void step(A&, UIElement& element, float p) {
        const float a = fill(from, element.alpha());
        const float b = fill(to, element.alpha());
        element.setAlphaImmediately(lerp(a, b, p));
    }
    template <class A> void childStep(A& animation, UIElement& child, float) {
        if (UIElement* target = animation.target())
            child.setAlphaImmediately(target->alpha());
    }
    template <class A> void finish(A&, UIElement* element) {
        if (syncVisibility && element)
            syncVisibilityTo(element, element->alpha());
    }
};

struct OpacitySteps : NoChildStep {
    OptionalFloat from, to;
    bool syncVisibility = false;

    template <class A> void start(A&, UIElement& element) {
        if (!element.isVisible()) {
            element.setOpacity(0.0f);
            element.show();
        }
    }
    template <class A> void step(A&, UIElement& element, float p) {
        const float a = fill(from, element.opacity());
        const float b = fill(to, element.opacity());
        element.setOpacity(lerp(a, b, p));
    }
    template <class A> void finish(A&, UIElement* element) {
        if (syncVisibility && element)
            syncVisibilityTo(element, element->opacity());
    }
};

struct PositionSteps : NoChildStep {
    OptionalPoint from, to;

    template <class A> void start(A&, UIElement& element) {
        element.setAnimationDrivesPosition(element.animationDrivesPosition() + 1);
    }
    template <class A> void step(A&, UIElement& element, float p) {
        element.setAnimating(true);
        const auto position = element.getPosition();
        fill(from, position.first, position.second);
        fill(to, position.first, position.second);
        element.setPosition(lerp(from.x, to.x, p), lerp(from.y, to.y, p));
        element.completeTransitionOf(PropertyX);
        element.completeTransitionOf(PropertyY);
    }
    template <class A> void finish(A&, UIElement* element) {
        if (element)
            element->setAnimationDrivesPosition(element->animationDrivesPosition() - 1);
    }
};

struct TranslateSteps : NoChildStep, NoFinish {
    float fromX = 0.0f, fromY = 0.0f, deltaX = 0.0f, deltaY = 0.0f;

    template <class A> void start(A&, UIElement& element) {
        element.setPositionImmediately(element.getX() + fromX, element.getY() + fromY);
    }
    template <class A> void step(A& animation, UIElement& element, float p) {
        const float share = p - animation.previousProgress();
        element.setPosition(element.getX() + deltaX * share, element.getY() + deltaY * share);
        element.completeTransitionOf(PropertyX);
        element.completeTransitionOf(PropertyY);
    }
};

struct ResizeSteps : NoStart, NoChildStep, NoFinish {
    OptionalFloat widthFrom, widthTo, heightFrom, heightTo;

    template <class A> void step(A&, UIElement& element, float p) {
        if (widthFrom || widthTo) {
            const float current = element.getWidth();
            const float a = fill(widthFrom, current);
            const float b = fill(widthTo, current);
            element.setWidth(lerp(a, b, p));
        }
        if (heightFrom || heightTo) {
            const float current = element.getHeight();
            const float a = fill(heightFrom, current);
            const float b = fill(heightTo, current);
            element.setHeight(lerp(a, b, p));
        }
    }
};

struct ResizeInPercentSteps : NoStart, NoChildStep, NoFinish {
    OptionalFloat widthFrom, widthTo, heightFrom, heightTo;

    template <class A> void step(A&, UIElement& element, float p) {
        UIElement* parent = element.parent();
        if (widthFrom || widthTo) {
            const float a = fill(widthFrom, element.percentWidth());
            const float b = fill(widthTo, element.percentWidth());
            element.setPercentWidth(lerp(a, b, p));
            // Without a parent only the percentage moves.
            if (parent)
                element.setWidth(parent->getWidth() * element.percentWidth() * 0.01f);
        }
        if (heightFrom || heightTo) {
            const float a = fill(heightFrom, element.percentHeight());
            const float b = fill(heightTo, element.percentHeight());
            element.setPercentHeight(lerp(a, b, p));
            if (parent)
                element.setHeight(parent->getHeight() * element.percentHeight() * 0.01f);
        }
    }
};

struct ScaleSteps : NoChildStep {
    OptionalFloat scaleXFrom, scaleXTo, scaleYFrom, scaleYTo, pivotX, pivotY;
    bool pivotFromPosition = false;
    bool anchored = false;
    float anchorX = 0.0f, anchorY = 0.0f;

    template <class A> void start(A&, UIElement& element) {
        element.setAnimationDrivesPosition(element.animationDrivesPosition() + 1);
    }
    template <class A> void step(A&, UIElement& element, float p) {
        if (element.animationDrivesPosition() <= 0)
            element.setAnimationDrivesPosition(1);
        if (!anchored) {
            anchored = true;
            element.setAnimating(false);
            element.requestLayout(true, false);
            const float x = element.getX(), y = element.getY();
            const float w = element.getWidth(), h = element.getHeight();
            const float px = pivotX.value_or(0.0f), py = pivotY.value_or(0.0f);
            if (pivotFromPosition) {
                anchorX = w * element.scaleX() * px + x;
                anchorY = h * element.scaleY() * py + y;
            } else {
                anchorX = w * px;
                anchorY = h * py;
            }
            element.setAnimating(true);
            element.requestLayout(true, false);
        }
        if (scaleXFrom || scaleXTo) {
            const float a = fill(scaleXFrom, element.scaleX());
            const float b = fill(scaleXTo, element.scaleX());
            element.setScaleX(lerp(a, b, p));
        }
        if (scaleYFrom || scaleYTo) {
            const float a = fill(scaleYFrom, element.scaleY());
            const float b = fill(scaleYTo, element.scaleY());
            element.setScaleY(lerp(a, b, p));
        }
        if (pivotX)
            element.setXImmediately(anchorX - element.getWidth() * element.scaleX() * *pivotX);
        if (pivotY)
            element.setYImmediately(anchorY - element.getHeight() * element.scaleY() * *pivotY);
    }
    template <class A> void finish(A&, UIElement* element) {
        if (element)
            element->setAnimationDrivesPosition(element->animationDrivesPosition() - 1);
    }
};

struct RotationSteps : NoChildStep, NoFinish {
    OptionalFloat rotationXFrom, rotationXTo, rotationYFrom, rotationYTo, angleFrom, angleTo;
    OptionalFloat pivotX, pivotY, relativePivotX, relativePivotY;

    template <class A> void start(A&, UIElement& element) {
        if (!pivotX && !pivotY && !relativePivotX && !relativePivotY)
            return;
        float defaultX, defaultY;
        if (element.pivotSaved()) {
            defaultX = element.savedPivot().first;
            defaultY = element.savedPivot().second;
        } else {
            defaultX = element.x() + element.width() * 0.5f;
            defaultY = element.y() + element.height() * 0.5f;
        }
        const float x =
            pivotX ? *pivotX - element.x() : (relativePivotX ? element.width() * *relativePivotX : defaultX);
        const float y =
            pivotY ? *pivotY - element.y() : (relativePivotY ? element.height() * *relativePivotY : defaultY);
        element.setPivot(x, y);
    }
    template <class A> void step(A&, UIElement& element, float p) {
        if (rotationXFrom || rotationXTo) {
            const float a = fill(rotationXFrom, element.angleX());
            const float b = fill(rotationXTo, element.angleX());
            element.setAngleX(lerp(a, b, p));
        }
        if (rotationYFrom || rotationYTo) {
            const float a = fill(rotationYFrom, element.angleY());
            const float b = fill(rotationYTo, element.angleY());
            element.setAngleY(lerp(a, b, p));
        }
        if (angleFrom || angleTo) {
            const float a = fill(angleFrom, element.angle());
            const float b = fill(angleTo, element.angle());
            element.setAngle(lerp(a, b, p));
        }
    }
};

struct ScrollSteps : NoStart, NoChildStep, NoFinish {
    OptionalPoint from, to;

    template <class A> void step(A&, UIElement& element, float p) {
        fill(from, element.scrollOffsetX(), element.scrollOffsetY());
        fill(to, element.scrollOffsetX(), element.scrollOffsetY());
        element.setScrollOffset(lerp(from.x, to.x, p), lerp(from.y, to.y, p));
    }
};

template <class Steps> std::unique_ptr<IAnimation> make(Steps steps, AnimationTiming timing) {
    return std::make_unique<CustomAnimationImpl<Steps>>(std::move(steps), std::move(timing));
}

} // namespace

AlphaAnimation::AlphaAnimation(float durationMs, float alpha)
    : PropertyBaseAnimation(durationMs)
    , to(alpha) {}

AlphaAnimation AlphaAnimation::blink(float totalMs, int count) {
    const int n = count < 1 ? 1 : count;
    AlphaAnimation animation(totalMs / static_cast<float>(n), 0.0f);
    animation.from = 1.0f;
    animation.repeatCount = n - 1;
    animation.easing = easeSineWave;
    return animation;
}

std::unique_ptr<IAnimation> AlphaAnimation::build() {
    AlphaSteps steps;
    steps.from = from;
    steps.to = to;
    steps.syncVisibility = syncVisibility;
    return make(std::move(steps), takeTiming());
}

OpacityAnimation::OpacityAnimation(float durationMs)
    : PropertyBaseAnimation(durationMs) {}

OpacityAnimation::OpacityAnimation(float durationMs, float fromOpacity, float toOpacity)
    : PropertyBaseAnimation(durationMs)
    , from(fromOpacity)
    , to(toOpacity) {}

OpacityAnimation OpacityAnimation::create(float durationMs, float opacity) {
    OpacityAnimation animation(durationMs);
    animation.to = opacity;
    animation.syncVisibility = true;
    return animation;
}

std::unique_ptr<IAnimation> OpacityAnimation::build() {
    OpacitySteps steps;
    steps.from = from;
    steps.to = to;
    steps.syncVisibility = syncVisibility;
    return make(std::move(steps), takeTiming());
}

PositionAnimation::PositionAnimation(float durationMs, float x, float y)
    : PropertyBaseAnimation(durationMs)
    , to{x, y, true} {}

std::unique_ptr<IAnimation> PositionAnimation::build() {
    PositionSteps steps;
    steps.from = from;
    steps.to = to;
    return make(std::move(steps), takeTiming());
}

TranslateAnimation::TranslateAnimation(float durationMs, float fromX, float fromY)
    : PropertyBaseAnimation(durationMs)
    , from{fromX, fromY, true} {}

std::unique_ptr<IAnimation> TranslateAnimation::build() {
    TranslateSteps steps;
    const OptionalPoint a = from.set ? from : OptionalPoint{0.0f, 0.0f, true};
    const OptionalPoint b = to.set ? to : OptionalPoint{0.0f, 0.0f, true};
    steps.fromX = a.x;
    steps.fromY = a.y;
    steps.deltaX = b.x - a.x;
    steps.deltaY = b.y - a.y;
    return make(std::move(steps), takeTiming());
}

ResizeAnimation::ResizeAnimation(float durationMs, float width, float height)
    : PropertyBaseAnimation(durationMs)
    , widthTo(width)
    , heightTo(height) {}

ResizeAnimation::ResizeAnimation(float durationMs, float width)
    : PropertyBaseAnimation(durationMs)
    , widthTo(width) {}

ResizeAnimation::ResizeAnimation(float width)
    : PropertyBaseAnimation(150.0f)
    , widthTo(width) {}

ResizeAnimation ResizeAnimation::toHeight(float durationMs, float height) {
    ResizeAnimation animation(durationMs, 0.0f);
    animation.widthTo.reset();
    animation.heightTo = height;
    return animation;
}

std::unique_ptr<IAnimation> ResizeAnimation::build() {
    ResizeSteps steps;
    steps.widthFrom = widthFrom;
    steps.widthTo = widthTo;
    steps.heightFrom = heightFrom;
    steps.heightTo = heightTo;
    return make(std::move(steps), takeTiming());
}

ResizeInParcentAnimation::ResizeInParcentAnimation(float durationMs)
    : PropertyBaseAnimation(durationMs) {}

std::unique_ptr<IAnimation> ResizeInParcentAnimation::build() {
    ResizeInPercentSteps steps;
    steps.widthFrom = widthFrom;
    steps.widthTo = widthTo;
    steps.heightFrom = heightFrom;
    steps.heightTo = heightTo;
    return make(std::move(steps), takeTiming());
}

ScaleAnimation::ScaleAnimation(float durationMs, int)
    : PropertyBaseAnimation(durationMs) {}

ScaleAnimation::ScaleAnimation(float durationMs, float fromScale)
    : PropertyBaseAnimation(durationMs)
    , scaleXFrom(fromScale)
    , scaleXTo(1.0f)
    , scaleYFrom(fromScale)
    , scaleYTo(1.0f) {}

ScaleAnimation::ScaleAnimation(float durationMs, float scale, float fromScale)
    : PropertyBaseAnimation(durationMs)
    , scaleXTo(scale)
    , scaleYTo(scale)
    , pivotX(0.5f)
    , pivotY(0.5f) {
    if (fromScale != 0.0f) {
        scaleXFrom = fromScale;
        scaleYFrom = fromScale;
    }
}

ScaleAnimation ScaleAnimation::withPivot(float x, float y) {
    ScaleAnimation animation(150.0f, 0);
    animation.pivotX = x;
    animation.pivotY = y;
    return animation;
}

std::unique_ptr<IAnimation> ScaleAnimation::build() {
    ScaleSteps steps;
    steps.scaleXFrom = scaleXFrom;
    steps.scaleXTo = scaleXTo;
    steps.scaleYFrom = scaleYFrom;
    steps.scaleYTo = scaleYTo;
    steps.pivotX = pivotX;
    steps.pivotY = pivotY;
    steps.pivotFromPosition = pivotFromPosition;
    return make(std::move(steps), takeTiming());
}

RotationAnimation::RotationAnimation(float durationMs, float angle)
    : PropertyBaseAnimation(durationMs)
    , angleTo(angle) {}

RotationAnimation RotationAnimation::aboutX(float durationMs, float angle) {
    RotationAnimation animation(durationMs, 0.0f);
    animation.angleTo.reset();
    animation.rotationXTo = angle;
    return animation;
}

std::unique_ptr<IAnimation> RotationAnimation::build() {
    RotationSteps steps;
    steps.rotationXFrom = rotationXFrom;
    steps.rotationXTo = rotationXTo;
    steps.rotationYFrom = rotationYFrom;
    steps.rotationYTo = rotationYTo;
    steps.angleFrom = angleFrom;
    steps.angleTo = angleTo;
    steps.pivotX = pivotX;
    steps.pivotY = pivotY;
    steps.relativePivotX = relativePivotX;
    steps.relativePivotY = relativePivotY;
    return make(std::move(steps), takeTiming());
}

ScrollAnimation::ScrollAnimation(float durationMs, float x, float y)
    : PropertyBaseAnimation(durationMs)
    , to{x, y, true} {}

std::unique_ptr<IAnimation> ScrollAnimation::build() {
    ScrollSteps steps;
    steps.from = from;
    steps.to = to;
    return make(std::move(steps), takeTiming());
}

namespace {
float g_durationScale = 1.0f;
}

float animationDurationScale() {
    return g_durationScale;
}

void setAnimationDurationScale(float scale) {
    g_durationScale = scale;
}

UIElement* animate(IAnimationBuilder& builder, UIElement* element) {
    if (!element)
        return element;
    return element->addAnimation(builder.build());
}

UIElement* animate(IAnimationBuilder&& builder, UIElement* element) {
    return animate(builder, element);
}

UIElement* stopElementAnimations(UIElement* element) {
    if (element)
        element->stopAnimations();
    return element;
}

} // namespace F2
