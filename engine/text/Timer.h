#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace F2 {

// The engine's millisecond timer, polled by the frame loop: every frame calls Timer::tick(0), (1), (2),
// and a tick fires the running timers of that phase whose deadline has come. Callbacks therefore run on
// the frame-loop thread, at most once per tick each. Every timer is registered in one process-wide list
// from construction to destruction; it is neither copied nor moved.
class Timer {
public:
    using Callback = std::function<void()>;
    // Wall time in units of 100 ns since 1970-01-01 UTC.
    using Clock = std::int64_t (*)();

    Timer();
    Timer(Callback callback, std::int64_t intervalMs, bool repeat = true, std::int32_t phase = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Arms the timer (deadline = now + interval) unless it is already running. Any thread.
    void start();
    // Disarms the timer. Any thread.
    void stop();
    // Stop, then start: the deadline always counts from now.
    void restart();

    void setInterval(std::int64_t intervalMs) { m_interval = intervalMs; }
    void setCallback(Callback callback);
    void setRepeat(bool repeat) { m_repeat = repeat; }
    void setPhase(std::int32_t phase) { m_phase = phase; }

    std::int64_t interval() const { return m_interval; }
    std::int64_t deadline() const { return m_deadline.load(); }
    std::int32_t phase() const { return m_phase; }
    bool repeats() const { return m_repeat; }
    bool isRunning() const { return m_running.load(); }
    bool hasCallback() const;

    // Runs `callback` once, in the first phase-0 tick at or after now + interval. It cannot be cancelled.
    static void singleShot(std::int64_t intervalMs, Callback callback);

    // Fires the due timers of `phase`. Only the frame loop calls this.
    static void tick(std::int32_t phase);

    // The clock every timer reads; tests install their own. nullptr restores the system clock.
    static void setClock(Clock clock);
    static std::int64_t nowTicks();
    static std::int64_t nowMs() { return nowTicks() / 10000; }

    // Registered timers plus the null slots of destroyed ones that no tick has dropped yet.
    static std::size_t slotCount();

private:
    struct LentCallback;

    void registerTimer();
    void unregisterTimer();

    std::int64_t m_interval = 0;
    std::atomic<std::int64_t> m_deadline{0};
    std::int32_t m_phase = 0;
    Callback m_callback;
    std::uint64_t m_callbackGeneration = 0; // changes with every setCallback
    bool m_callbackLent = false;            // the callback is out with a tick while it runs
    bool m_repeat = true;
    std::atomic<bool> m_running{false};
};

} // namespace F2
