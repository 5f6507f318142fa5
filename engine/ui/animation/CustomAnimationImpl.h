#pragma once

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/element/ElementRef.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace F2 {

// Settings every built animation has.
struct AnimationTiming {
    std::function<void()> onUpdate;
    std::function<void()> onFinish;
    float delay = 0.0f;
    std::int32_t repeatCount = 0;
    EasingFunction easing = nullptr;
    float duration = 0.0f;
    bool sameDirectionOnRepeat = true;
    bool reversed = false;
    bool includeChildren = true;
};

// Moves the callbacks out of the builder into the settings of the animation it builds.
template <class Derived> AnimationTiming PropertyBaseAnimation<Derived>::takeTiming() {
    AnimationTiming timing;
    timing.onUpdate = std::move(this->onUpdate);
    timing.onFinish = std::move(this->onFinish);
    this->onUpdate = nullptr;
    this->onFinish = nullptr;
    timing.delay = this->delay;
    timing.repeatCount = this->repeatCount;
    timing.easing = easing;
    timing.duration = duration;
    timing.sameDirectionOnRepeat = sameDirectionOnRepeat;
    timing.reversed = reversed;
    timing.includeChildren = includeChildren;
    return timing;
}

// Truncates to a 32-bit unsigned count; false (and the fallback) for NaN, infinities, negatives and values
// of 4294967295 or more.
inline bool safeDoubleToUnsigned(double value, std::uint32_t& out, std::uint32_t fallback) {
    if (!std::isfinite(value) || value < 0.0 || value >= 4294967295.0) {
        out = fallback;
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// The one implementation of a single animation. Steps provides start(anim, element), step(anim, element,
// progress), finish(anim, element or null) and, when kHasChildStep, childStep(anim, descendant, progress).
template <class Steps> class CustomAnimationImpl final : public IAnimation {
public:
    CustomAnimationImpl(Steps steps, AnimationTiming timing)
        : m_steps(std::move(steps))
        , m_onUpdate(std::move(timing.onUpdate))
        , m_onFinish(std::move(timing.onFinish))
        , m_easing(timing.easing)
        , m_delay(timing.delay * animationDurationScale())
        , m_duration(timing.duration * animationDurationScale())
        , m_repeatCount(timing.repeatCount)
        , m_sameDirectionOnRepeat(timing.sameDirectionOnRepeat)
        , m_reversed(timing.reversed)
        , m_includeChildren(Steps::kHasChildStep && timing.includeChildren) {}

    UIElement* target() const { return m_target.get(); }
    float currentProgress() const { return m_progress; }
    float previousProgress() const { return m_previousProgress; }
    Steps& steps() { return m_steps; }

    void start(UIElement* element) override {
        m_target = element ? element->ref() : ElementRef();
        m_startTime = now() + m_delay;
        m_finished = false;
        m_started = false;
        m_progress = m_previousProgress = m_reversed ? 1.0f : 0.0f;
        if (element)
            m_steps.start(*this, *element);
        m_started = true;
    }

    bool update() override {
        const double t = now();
        const double end = m_startTime + m_duration;
        if (t > end && m_finished)
            return true;
        if (t < m_startTime)
            return false;
        UIElement* element = target();
        if (!element)
            return m_finished;
        m_previousProgress = m_progress;
        m_progress = progress(t, end);
        m_steps.step(*this, *element, m_progress);
        if (m_onUpdate)
            m_onUpdate();
        if (m_includeChildren)
            applyToChildren(*element);
        if (t < end)
            return m_finished;
        std::uint32_t cycles = 0;
        safeDoubleToUnsigned(std::floor((t - end) / m_duration), cycles, 0);
        if (m_repeatCount != -1) {
            if (static_cast<std::int64_t>(m_repeatCount) <= static_cast<std::int64_t>(cycles))
                m_repeatCount = 0;
            else
                m_repeatCount -= static_cast<std::int32_t>(cycles);
        }
        if (m_repeatCount == 0) {
            runFinish(element);
            m_finished = true;
            return true;
        }
        if (m_repeatCount != -1)
            --m_repeatCount;
        if (!m_sameDirectionOnRepeat)
            m_reversed = !m_reversed;
        m_startTime = end + static_cast<double>(static_cast<float>(cycles) * m_duration);
        return m_finished;
    }

    void finish() override {
        if (m_finished)
            return;
        UIElement* element = target();
        if (!m_started) {
            if (element)
                m_steps.start(*this, *element);
            m_started = true;
        }
        if (!element) {
            m_finished = true;
            return;
        }
        const double end = m_startTime + m_duration;
        m_previousProgress = m_progress;
        m_progress = progress(end, end);
        m_steps.step(*this, *element, m_progress);
        if (m_onUpdate)
            m_onUpdate();
        if (m_includeChildren)
            applyToChildren(*element);
        runFinish(element);
        m_finished = true;
    }

    // 0 before the start, 1 after the end, the eased fraction between, inverted when running backwards.
    float progress(double t, double end) const {
        float p = m_duration > 0.0f ? static_cast<float>((t - m_startTime) / (end - m_startTime)) : 1.0f;
        if (m_startTime > t)
            p = 0.0f;
        if (t > end)
            p = 1.0f;
        if (m_easing)
            p = m_easing(p);
        return m_reversed ? 1.0f - p : p;
    }

    void applyToChildren(UIElement& element) {
        if constexpr (Steps::kHasChildStep) {
            const std::vector<UIElement*> children = element.children();
            for (UIElement* child : children) {
                m_steps.childStep(*this, *child, m_progress);
                applyToChildren(*child);
            }
        }
    }

private:
    static double now() { return static_cast<double>(UIEnvironment::current().elapsedMs()); }
    void runFinish(UIElement* element) {
        m_steps.finish(*this, element);
        if (m_onFinish)
            m_onFinish();
    }

    Steps m_steps;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onFinish;
    ElementRef m_target;
    EasingFunction m_easing;
    double m_startTime = 0.0;
    float m_progress = 0.0f;
    float m_previousProgress = 0.0f;
    float m_delay;
    float m_duration;
    std::int32_t m_repeatCount;
    bool m_sameDirectionOnRepeat;
    bool m_finished = false;
    bool m_started = false;
    bool m_reversed;
    bool m_includeChildren;
};

} // namespace F2
