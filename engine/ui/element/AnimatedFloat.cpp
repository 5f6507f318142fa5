#include "engine/ui/element/AnimatedFloat.h"

#include <cmath>

namespace F2 {

namespace {

bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) <= AnimatedFloat::kEpsilon;
}

} // namespace

void AnimatedFloat::setImmediately(float value) {
    notify(Begin, m_value);
    if (!nearlyEqual(value, m_value)) {
        m_value = value;
        notify(Changed, value);
    }
    notify(End, m_value);
}

void AnimatedFloat::set(float value) {
    if (!m_transition) {
        setImmediately(value);
        return;
    }
    Transition& transition = *m_transition;
    if (transition.timer.markFirstUse()) {
        setImmediately(value);
        return;
    }
    if (value == transition.target && transition.timer.running())
        return;
    if (transition.timer.stop())
        notify(End, m_value);
    if (value == m_value)
        return;
    transition.start = m_value;
    transition.target = value;
    transition.timer.start();
    if (!transition.timer.running()) {
        setImmediately(transition.target);
        return;
    }
    notify(Begin, m_value);
}

void AnimatedFloat::assign(const AnimatedFloat& other) {
    if (&other == this)
        return;
    if (m_transition && m_transition->timer.stop())
        notify(End, m_value);
    if (other.m_transition) {
        if (!m_transition)
            m_transition = std::make_unique<Transition>();
        m_transition->timer.setDelay(other.m_transition->timer.delay());
        m_transition->timer.setDuration(other.m_transition->timer.duration());
        m_transition->timer.setEasing(other.m_transition->timer.easing());
    } else {
        m_transition.reset();
    }
    if (!nearlyEqual(other.m_value, m_value)) {
        m_value = other.m_value;
        notify(Changed, m_value);
    }
}

void AnimatedFloat::setTransition(const TransitionSpec& spec) {
    if (m_transition) {
        const TransitionTimer& timer = m_transition->timer;
        if (timer.delay() == spec.delay && timer.duration() == spec.duration && timer.easing() == spec.easing)
            return;
    }
    completeTransition();
    if (!spec.isValid()) {
        m_transition.reset();
        return;
    }
    if (!m_transition) {
        m_transition = std::make_unique<Transition>();
        m_transition->target = m_value;
    }
    m_transition->timer.setDelay(spec.delay);
    m_transition->timer.setDuration(spec.duration);
    m_transition->timer.setEasing(spec.easing);
}

void AnimatedFloat::completeTransition() {
    if (!m_transition)
        return;
    if (m_transition->timer.running() && !nearlyEqual(m_value, m_transition->target)) {
        m_value = m_transition->target;
        notify(Changed, m_value);
    }
    if (m_transition->timer.stop())
        notify(End, m_value);
}

bool AnimatedFloat::advance() {
    if (!m_transition || !m_transition->timer.running())
        return false;
    Transition& transition = *m_transition;
    const float value =
        transition.start + (transition.target - transition.start) * transition.timer.progress();
    bool changed = false;
    if (std::fabs(value - m_value) > kEpsilon) {
        m_value = value;
        notify(Changed, value);
        changed = true;
    }
    if (!transition.timer.running())
        notify(End, m_value);
    return changed;
}

} // namespace F2
