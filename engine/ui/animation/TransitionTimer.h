#pragma once

#include "engine/ui/animation/Easing.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace F2 {

// One item of a transition text ("alpha 20ms", "color 100ms ease-in 50ms"): the element property it
// applies to (ids 0-16; 17 for a name not known), its easing, duration and delay in milliseconds.
struct TransitionSpec {
    static constexpr std::int32_t kUnknownProperty = 17;

    std::int32_t property = kUnknownProperty;
    EasingFunction easing = easeLinear;
    std::int64_t duration = 0;
    std::int64_t delay = 0;

    // A known property and easing, a positive duration and a delay that is not negative.
    bool isValid() const { return property != kUnknownProperty && easing && duration > 0 && delay >= 0; }
};

// The valid items of a comma-separated transition text, in text order: property name, duration, easing name
// (default linear) and delay (default 0), separated by white space.
std::vector<TransitionSpec> parseTransitionSpecs(std::string_view text);
// "200ms" 200, "2s" 2000, "1.5s" 1000 (digits after a point do not count); -1 for anything else.
std::int64_t parseTransitionDuration(std::string_view text);

// A positive factor divides every transition's duration from then on; a negative one makes transitions
// instant; 0 changes nothing.
void setTransitionSpeed(float factor);
float transitionSpeed();

// The timing of one property's transition, in 100-nanosecond ticks of the wall clock
// (UIEnvironment::wallTicks).
class TransitionTimer {
public:
    static constexpr std::int64_t kNeverUsed = std::numeric_limits<std::int64_t>::min();

    void reset() { *this = TransitionTimer(); }
    // True, with the start taken now, the first time; the element applies that first value at once.
    bool markFirstUse();
    // Starts a run unless one is running: start = now + delay, end = start + duration / transition speed.
    // The timer runs only when that duration is not 0. False when a run was already going.
    bool start();
    // True when a run was interrupted.
    bool stop();
    // 1 when not running; 0 inside the delay; 1 (and no longer running) past the end; else the eased
    // fraction of the run.
    float progress();

    bool running() const { return m_running; }
    std::int64_t delay() const { return m_delay; }
    std::int64_t duration() const { return m_duration; }
    EasingFunction easing() const { return m_easing; }
    void setDelay(std::int64_t delay) { m_delay = delay; }
    void setDuration(std::int64_t duration) { m_duration = duration; }
    void setEasing(EasingFunction easing) { m_easing = easing; }

private:
    std::uint32_t scaledDuration() const;

    std::int64_t m_startTicks = kNeverUsed;
    std::int64_t m_endTicks = 0;
    std::int64_t m_delay = 0;
    std::int64_t m_duration = 0;
    EasingFunction m_easing = nullptr;
    bool m_running = false;
};

} // namespace F2
