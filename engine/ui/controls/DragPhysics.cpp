#include "engine/ui/controls/DragPhysics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;
constexpr float kUnitTiny = 0x1p-21f;
constexpr float kFrame = 1.0f / 60.0f;
// The inverse error function at 0.5: a sample as old as the time constant has half the cumulative weight.
constexpr float kErfInvHalf = 0.4769362807273865f;

bool tiny(float v) {
    return std::fabs(v) < kTiny;
}

float length(vec2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Equal sign patterns on both axes; -0 counts as negative.
bool sameWay(vec2f a, vec2f b) {
    return std::signbit(a.x) == std::signbit(b.x) && std::signbit(a.y) == std::signbit(b.y);
}

float seconds(DragPhysics::TimePoint from, DragPhysics::TimePoint to) {
    return static_cast<float>(to - from) / 1e9f;
}

} // namespace

DragPhysics::Bounds DragPhysics::emptyBounds() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
}

DragPhysics::DragPhysics()
    : m_bounds(emptyBounds()) {}

void DragPhysics::setParams(const Params& p) {
    m_params.friction = std::clamp(p.friction, 0.1f, 1e6f);
    m_params.constantDeceleration = std::clamp(p.constantDeceleration, 0.0f, 1e9f);
    m_params.overscrollResistance = std::clamp(p.overscrollResistance, 0.0f, 1.0f);
    m_params.springStiffness = std::clamp(p.springStiffness, 0.001f, 1e6f);
    m_params.damping = std::clamp(p.damping, 0.001f, 1e6f);
    m_params.minSpringForce = std::clamp(p.minSpringForce, 0.1f, 1e4f);
    m_params.wheelStep = std::clamp(p.wheelStep, 0.001f, 1000.0f);
    m_params.wheelTimeout = std::clamp(p.wheelTimeout, 0.01f, 1.0f);
    m_params.velocityTimeConstant = std::clamp(p.velocityTimeConstant, 0.001f, 100.0f);
    m_params.maxVelocity = std::clamp(p.maxVelocity, 1.0f, 1e8f);
    m_velocityTimeConstant = m_params.velocityTimeConstant;
    m_sampleCount = 0;
}

vec2f DragPhysics::clampToBounds(vec2f p) const {
    return {std::min(m_bounds.maxX, std::max(m_bounds.minX, p.x)),
            std::min(m_bounds.maxY, std::max(m_bounds.minY, p.y))};
}

void DragPhysics::computeOverscroll() {
    auto beyond = [](float p, float lo, float hi) { return p < lo ? p - lo : (p > hi ? p - hi : 0.0f); };
    m_overscroll = {beyond(m_position.x, m_bounds.minX, m_bounds.maxX),
                    beyond(m_position.y, m_bounds.minY, m_bounds.maxY)};
    m_overscrolled = !(std::fabs(m_overscroll.x) < 0.1f && std::fabs(m_overscroll.y) < 0.1f);
    for (int axis = 0; axis < 2; ++axis) {
        const float o = m_overscroll[axis];
        float& peak = m_framePeakOverscroll[axis];
        if (std::fabs(o) > std::fabs(peak))
            peak = o;
        else if (std::fabs(o) == std::fabs(peak))
            peak = std::max(o, peak);
    }
    if (m_params.overscrollResistance > 0.9999f) {
        m_position = clampToBounds(m_position);
        m_overscroll = {};
        m_overscrolled = false;
    }
}

void DragPhysics::setPositionAndBounds(vec2f position, const Bounds& bounds) {
    m_position = position;
    m_bounds = bounds;
    computeOverscroll();
}

void DragPhysics::settle() {
    m_acceleration = {};
    m_velocity = {};
    m_sampleCount = 0;
    if (m_tracking || m_wheelActive || m_held)
        return;
    computeOverscroll();
    m_position -= m_overscroll;
    computeOverscroll();
    m_target = m_position;
    m_pendingWheel = {};
    m_wheelActive = m_wheelActiveBefore = m_held = false;
    m_state = Idle;
}

void DragPhysics::reset() {
    m_held = m_wheelActive = m_tracking = false;
    settle();
}

void DragPhysics::jumpTo(vec2f position) {
    m_position = position;
    settle();
    m_framePeakOverscroll = {};
    m_acceleration = {};
    computeOverscroll();
}

void DragPhysics::press(TimePoint time) {
    if (m_held)
        return;
    m_pressTime = m_lastMoveTime = time;
    m_velocity = {};
    m_sampleCount = 0;
    m_tracking = true;
    m_wheelActive = m_wheelActiveBefore = false;
}

void DragPhysics::addDragDelta(vec2f delta, TimePoint time) {
    if (m_held || !m_tracking || (tiny(delta.x) && tiny(delta.y)))
        return;
    m_pendingDrag += delta;
    m_lastMoveTime = time;
    if (!sameWay(delta, m_velocity))
        m_sampleCount = 0;
}

bool DragPhysics::addWheel(vec2f delta, TimePoint time) {
    if (m_held)
        return false;
    m_pendingWheel += delta;
    m_lastWheelTime = time;
    m_wheelActiveBefore = m_wheelActive;
    m_wheelActive = true;
    if (!sameWay(delta, m_velocity)) {
        m_velocity = {};
        m_sampleCount = 0;
    }
    return true;
}

void DragPhysics::recordSample(vec2f velocity, float t) {
    const Sample sample{velocity.x, velocity.y, t};
    if (m_sampleCount == m_samples.size()) {
        m_samples[m_sampleStart] = sample;
        m_sampleStart = (m_sampleStart + 1) % m_samples.size();
    } else {
        m_samples[(m_sampleStart + m_sampleCount) % m_samples.size()] = sample;
        ++m_sampleCount;
    }
}

void DragPhysics::dragStep(TimePoint time, float dt) {
    if (tiny(m_pendingDrag.x) && tiny(m_pendingDrag.y))
        return;
    vec2f v = tiny(dt) ? vec2f{} : m_pendingDrag / dt;
    if (const float speed = length(v); speed > m_params.maxVelocity)
        v = v * (m_params.maxVelocity / speed);
    m_position += m_pendingDrag;
    computeOverscroll();
    m_velocity = v;
    recordSample(v, seconds(m_pressTime, time));
    if (m_overscrolled) {
        vec2f beyond;
        for (int axis = 0; axis < 2; ++axis) {
            const float o = m_overscroll[axis];
            const float d = m_pendingDrag[axis];
            beyond[axis] =
                std::fabs(o) < std::fabs(d) ? o : (std::fabs(o) > std::fabs(d) ? d : std::max(o, d));
        }
        m_position -= beyond * m_params.overscrollResistance;
        computeOverscroll();
    }
    m_pendingDrag = {};
}

vec2f DragPhysics::releaseVelocity(TimePoint time) const {
    if (m_sampleCount == 0)
        return {};
    const float total = seconds(m_pressTime, time);
    const float k = kErfInvHalf / m_velocityTimeConstant;
    float previous = 0.0f;
    float weights = 0.0f;
    vec2f sum;
    for (std::uint32_t i = m_sampleCount; i-- > 0 && previous < 1.0f;) {
        const Sample& s = m_samples[(m_sampleStart + i) % m_samples.size()];
        const float a = std::erf((total - s.t) * k);
        const float weight = a - previous;
        previous = a;
        weights += weight;
        sum += vec2f{s.vx, s.vy} * weight;
    }
    if (std::fabs(weights) < kTiny) {
        const Sample& newest = m_samples[(m_sampleStart + m_sampleCount - 1) % m_samples.size()];
        return {newest.vx, newest.vy};
    }
    return sum / weights;
}

void DragPhysics::release(TimePoint time) {
    if (m_held || !m_tracking)
        return;
    m_acceleration = {};
    m_framePeakOverscroll = {};
    dragStep(time, seconds(m_lastStepTime, time));
    m_state = m_overscrolled ? Bounce : Inertia;
    m_tracking = false;
    if (seconds(m_lastMoveTime, time) > 0.05f) {
        // The pointer rested before it let go: no fling.
        m_velocity = {};
        m_sampleCount = 0;
        m_lastStepTime = time;
    } else {
        m_velocity = releaseVelocity(time);
    }
    advance(time);
}

bool DragPhysics::animateTo(vec2f target, TimePoint time, float duration) {
    if (m_held) {
        m_position = target;
        settle();
        m_framePeakOverscroll = {};
        m_acceleration = {};
        computeOverscroll();
        return true;
    }
    m_framePeakOverscroll = {};
    m_acceleration = {};
    m_target = clampToBounds(target);
    m_lastStepTime = time;
    duration = std::max(duration, kFrame);
    m_velocity = (m_target - m_position) / duration;
    animateStep(kFrame);
    return true;
}

bool DragPhysics::advance(TimePoint time) {
    if (m_held)
        return true;
    m_acceleration = {};
    m_framePeakOverscroll = {};
    const float dt = seconds(m_lastStepTime, time);
    m_lastStepTime = time;
    if (m_tracking) {
        dragStep(time, dt);
        return true;
    }
    const int n = std::clamp(static_cast<int>(std::floor(dt * 60.0f)), 1, 40);
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        if (m_wheelActive) {
            if (tiny(m_pendingWheel.x) && tiny(m_pendingWheel.y)) {
                if (seconds(m_lastWheelTime, time) > m_params.wheelTimeout) {
                    m_wheelActive = false;
                    m_state = m_overscrolled ? Bounce : Inertia;
                }
            } else {
                if (!m_wheelActiveBefore && !m_tracking) {
                    m_velocity = {};
                    m_sampleCount = 0;
                }
                m_lastWheelTime = time;
                const vec2f d = m_pendingWheel * m_params.wheelStep;
                m_velocity = tiny(h) ? vec2f{} : d / h;
                m_position += d;
                computeOverscroll();
                m_pendingWheel = {};
            }
            m_wheelActiveBefore = m_wheelActive;
            if (m_overscrolled)
                bounceStep(h);
            else
                inertiaStep(h);
            continue;
        }
        switch (m_state) {
        case Inertia:
            inertiaStep(h);
            break;
        case Bounce:
            bounceStep(h);
            break;
        case Animate:
            animateStep(h);
            break;
        case Idle:
            return false;
        }
    }
    return true;
}

bool DragPhysics::update(TimePoint time) {
    const bool moved = advance(time);
    m_peakOverscroll = m_framePeakOverscroll;
    m_framePeakOverscroll = {};
    return moved;
}

void DragPhysics::inertiaStep(float h) {
    m_state = Inertia;
    if (tiny(h))
        return;
    const float speed = length(m_velocity);
    const vec2f direction = speed < kUnitTiny ? m_velocity : m_velocity / speed;
    const float deceleration = std::min(speed * m_params.friction + m_params.constantDeceleration, speed / h);
    m_acceleration = direction * -deceleration;
    m_position += m_velocity * (h / 2.0f);
    m_velocity += m_acceleration * h;
    m_position += m_velocity * (h / 2.0f);
    computeOverscroll();
    if (m_overscrolled) {
        if (m_params.overscrollResistance < 1.0f) {
            m_state = Bounce;
            return;
        }
        settle();
    } else if (length(m_velocity) < 2.0f) {
        settle();
    }
    // Blocked at the bounds: the next move would change nothing.
    if (m_state == Inertia && clampToBounds(m_position + m_velocity) == m_position)
        settle();
}

void DragPhysics::bounceStep(float h) {
    m_state = Bounce;
    if (tiny(h))
        return;
    const vec2f oldPosition = m_position;
    const vec2f oldOverscroll = m_overscroll;
    const float speed = length(m_velocity);
    const vec2f direction = speed < kUnitTiny ? m_velocity : m_velocity / speed;
    vec2f force = m_overscroll * -m_params.springStiffness;
    if (sameWay(m_velocity, -m_overscroll))
        force -= direction * (speed * std::min(m_params.damping, speed / h));
    if (const float magnitude = length(force); magnitude < m_params.minSpringForce) {
        const float o = length(m_overscroll);
        const vec2f unit = o < kUnitTiny ? m_overscroll : m_overscroll / o;
        force -= unit * (m_params.minSpringForce - magnitude);
    }
    m_acceleration = force;
    m_position += m_velocity * (h / 2.0f);
    m_velocity += force * h;
    m_position += m_velocity * (h / 2.0f);
    computeOverscroll();

    // Back at the bounds when the way just travelled overlaps them.
    if (m_bounds.minX > m_bounds.maxX || m_bounds.minY > m_bounds.maxY)
        return;
    for (int axis = 0; axis < 2; ++axis) {
        const float a0 = std::min(oldPosition[axis], m_position[axis]);
        const float a1 = std::max(oldPosition[axis], m_position[axis]);
        const float b0 = axis == 0 ? m_bounds.minX : m_bounds.minY;
        const float b1 = axis == 0 ? m_bounds.maxX : m_bounds.maxY;
        if (std::fabs((a0 + a1) - (b0 + b1)) / 2.0f > ((a1 - a0) + (b1 - b0)) / 2.0f)
            return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (!tiny(oldOverscroll[axis]))
            m_position[axis] = oldPosition[axis] - oldOverscroll[axis];
    }
    settle();
}

void DragPhysics::animateStep(float h) {
    m_state = Animate;
    if (tiny(h))
        return;
    const vec2f old = m_position;
    m_position += m_velocity * h;
    computeOverscroll();
    const vec2f left = m_target - m_position;
    if (!sameWay(left, m_target - old) || (std::fabs(left.x) <= kTiny && std::fabs(left.y) <= kTiny)) {
        m_position = m_target;
        settle();
    }
}

} // namespace F2
