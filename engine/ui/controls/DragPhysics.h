#pragma once

#include "engine/ui/widgets/Vec2.h"

#include <array>
#include <cstdint>

namespace F2 {

// The motion model of dragged, flung and wheeled content: it follows the pointer while held (with
// resistance beyond its bounds), keeps the release velocity and decelerates, springs back from beyond the
// bounds, glides after a wheel step and moves linearly to a target on request. It knows nothing of elements:
// its owner feeds it pointer deltas and time points and reads the position once per frame. Times are
// steady-clock nanoseconds; lengths are in the owner's position space. Main thread only; nothing is
// allocated after construction.
class DragPhysics {
public:
    using TimePoint = std::int64_t;

    struct Params {
        float friction = 0.9f;             // 1/s, deceleration proportional to speed
        float constantDeceleration = 1.0f; // units/s^2
        float overscrollResistance =
            0.5f; // share of a movement beyond the bounds taken back; 1 = hard bounds
        float springStiffness = 1.0f;
        float damping = 0.2f; // 1/s while moving back into the bounds
        float minSpringForce = 1.0f;
        float wheelStep = 1.0f;    // units per unit of wheel delta
        float wheelTimeout = 0.1f; // s without wheel input that ends wheel scrolling
        float velocityTimeConstant = 0.01f;
        float maxVelocity = 1000.0f;
    };

    // minX, minY, maxX, maxY; empty (+inf, +inf, -inf, -inf) until the owner sets real ones.
    struct Bounds {
        float minX;
        float minY;
        float maxX;
        float maxY;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    static Bounds emptyBounds();

    enum State : std::uint8_t { Idle = 0, Inertia = 1, Bounce = 2, Animate = 3 };

    DragPhysics();

    // Stores the record with each field clamped to its range; forgets the velocity samples.
    void setParams(const Params& params);
    Params params() const { return m_params; }

    void setPositionAndBounds(vec2f position, const Bounds& bounds);
    // Puts the content at the position and stops (pulled into the bounds unless held or tracking).
    void jumpTo(vec2f position);
    void press(TimePoint time);
    void addDragDelta(vec2f delta, TimePoint time);
    // False while held.
    bool addWheel(vec2f delta, TimePoint time);
    void release(TimePoint time);
    // Moves linearly to the target (clamped into the bounds) in `duration` seconds, at least one 1/60 s step.
    bool animateTo(vec2f target, TimePoint time, float duration);
    // Advances the motion to `time`; false when nothing moves.
    bool advance(TimePoint time);
    // advance, then takes the frame's peak over-scroll.
    bool update(TimePoint time);
    void reset();
    void settle();

    vec2f position() const { return m_position; }
    vec2f velocity() const { return m_velocity; }
    const Bounds& bounds() const { return m_bounds; }
    State state() const { return m_state; }
    bool overscrolled() const { return m_overscrolled; }
    vec2f overscroll() const { return m_overscroll; }
    bool tracking() const { return m_tracking; }
    bool wheelActive() const { return m_wheelActive; }
    bool held() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    vec2f peakOverscroll() const { return m_peakOverscroll; }
    // The running animation's end point, else the position.
    vec2f target() const { return m_state == Animate ? m_target : m_position; }
    std::uint32_t sampleCount() const { return m_sampleCount; }

private:
    struct Sample {
        float vx = 0.0f;
        float vy = 0.0f;
        float t = 0.0f;
    };

    void computeOverscroll();
    void dragStep(TimePoint time, float dt);
    void inertiaStep(float h);
    void bounceStep(float h);
    void animateStep(float h);
    void recordSample(vec2f velocity, float t);
    vec2f releaseVelocity(TimePoint time) const;
    vec2f clampToBounds(vec2f p) const;

    Params m_params;
    Bounds m_bounds;
    vec2f m_position;
    vec2f m_velocity;
    vec2f m_acceleration;
    State m_state = Idle;
    bool m_overscrolled = false;
    TimePoint m_lastStepTime = 0;
    vec2f m_overscroll;
    vec2f m_framePeakOverscroll;
    vec2f m_peakOverscroll;
    std::array<Sample, 64> m_samples{};
    std::uint32_t m_sampleStart = 0;
    std::uint32_t m_sampleCount = 0;
    float m_velocityTimeConstant = 1.0f;
    TimePoint m_pressTime = 0;
    TimePoint m_lastMoveTime = 0;
    vec2f m_pendingDrag;
    bool m_tracking = false;
    TimePoint m_lastWheelTime = 0;
    vec2f m_pendingWheel;
    bool m_wheelActive = false;
    bool m_wheelActiveBefore = false;
    bool m_held = false;
    vec2f m_target;
};

} // namespace F2
