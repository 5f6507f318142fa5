#include "app/shell/ViewEffects.h"

#include "engine/core/AppCoreCommon.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/element/UIElement.h"

namespace F2 {

namespace {

constexpr float kFlipInAngle = -90.0f;
constexpr float kFlipInDurationMs = 450.0f;

void flipFrom(UIElement* element, float startAngle, float durationMs, double delay) {
    element->setAngle(startAngle);
    RotationAnimation rotation(durationMs, 0.0f);
    rotation.easing = &easeOutBack;
    rotation.delay = static_cast<float>(delay);
    stopElementAnimations(element);
    animate(rotation, element);
}

} // namespace

void flipIn(UIElement* element, double delay) {
    if (!element || !AppCoreCommon::animationsEnabled())
        return;
    flipFrom(element, kFlipInAngle, kFlipInDurationMs, delay);
}

void animateChildrenFlipIn(UIElement* container, double startDelay, bool onlyFitting) {
    if (!container || !AppCoreCommon::animationsEnabled())
        return;
    const double step = container->childCount() < 7 ? 30.0 : 20.0;
    const float height = container->height();
    double delay = startDelay;
    for (UIElement* child : container->children()) {
        if (onlyFitting && child->height() > height)
            continue;
        // The offset is zero or negative once the content is scrolled.
        const float top = child->y() + container->scrollOffsetY();
        if (top + child->height() < 0.0f || top - height - child->height() >= 0.0f)
            continue;
        flipFrom(child, kFlipInAngle, kFlipInDurationMs, delay);
        delay += step;
    }
}

} // namespace F2
