#include "engine/ui/traderoom/PositionInParentAnimation.h"

#include "engine/ui/animation/CustomAnimationImpl.h"

namespace F2 {

namespace {

struct PositionInParentSteps {
    static constexpr bool kHasChildStep = false;
    OptionalPoint from, to;

    template <class A> void start(A&, UIElement& element) {
        element.setAnimationDrivesPosition(element.animationDrivesPosition() + 1);
    }
    template <class A> void step(A&, UIElement& element, float t) {
        element.setAnimating(true);
        PositionInParentAnimation::apply(element, from, to, t);
    }
    template <class A> void childStep(A&, UIElement&, float) {}
    template <class A> void finish(A&, UIElement* element) {
        if (element)
            element->setAnimationDrivesPosition(element->animationDrivesPosition() - 1);
    }
};

} // namespace

std::unique_ptr<IAnimation> PositionInParentAnimation::build() {
    PositionInParentSteps steps;
    steps.from = from;
    steps.to = to;
    return std::make_unique<CustomAnimationImpl<PositionInParentSteps>>(std::move(steps), takeTiming());
}

void PositionInParentAnimation::apply(UIElement& element, const OptionalPoint& from, const OptionalPoint& to,
                                      float t) {
    UIElement* parent = element.parent();
    if (!parent)
        return;
    const auto [width, height] = parent->getSize();
    const float x = from.x + (to.x - from.x) * t;
    const float y = from.y + (to.y - from.y) * t;
    element.setPosition(x * width, y * height);
}

} // namespace F2
