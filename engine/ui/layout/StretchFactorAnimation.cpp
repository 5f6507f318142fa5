#include "engine/ui/layout/StretchFactorAnimation.h"

#include "engine/ui/animation/CustomAnimationImpl.h"
#include "engine/ui/layout/StackPanel.h"

#include <algorithm>

namespace F2 {

namespace {

struct StretchFactorSteps {
    static constexpr bool kHasChildStep = false;
    OptionalFloat from, to;

    static void apply(UIElement& element, float factor) {
        if (auto* panel = dynamic_cast<StackPanel*>(&element))
            panel->setStretchFactor(std::max(0.0f, factor));
    }
    template <class A> void start(A&, UIElement& element) { apply(element, from.value_or(1.0f)); }
    template <class A> void step(A&, UIElement& element, float p) {
        auto* panel = dynamic_cast<StackPanel*>(&element);
        if (!panel)
            return;
        // Unset ends are the factor the panel has when the first step runs.
        if (!from)
            from = panel->stretchFactor();
        if (!to)
            to = panel->stretchFactor();
        apply(element, *from + (*to - *from) * p);
    }
    template <class A> void finish(A&, UIElement* element) {
        if (element)
            apply(*element, to.value_or(1.0f));
    }
    template <class A> void childStep(A&, UIElement&, float) {}
};

} // namespace

StretchFactorAnimation::StretchFactorAnimation(float durationMs, float fromFactor, float toFactor)
    : PropertyBaseAnimation(durationMs)
    , from(fromFactor)
    , to(toFactor) {}

std::unique_ptr<IAnimation> StretchFactorAnimation::build() {
    StretchFactorSteps steps;
    steps.from = from;
    steps.to = to;
    return std::make_unique<CustomAnimationImpl<StretchFactorSteps>>(std::move(steps), takeTiming());
}

} // namespace F2
