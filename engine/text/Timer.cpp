#include "engine/text/Timer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace F2 {

namespace {

struct TimerRegistry {
    std::mutex mutex;
    // Slots of destroyed timers hold null until a tick that is not inside another tick drops them.
    std::vector<Timer*> active;
    std::vector<Timer*> pending;
    int walking = 0;
};

TimerRegistry& registry() {
    // Never destroyed: timers with static storage may unregister after other statics are gone.
    static TimerRegistry* instance = new TimerRegistry();
    return *instance;
}

std::int64_t systemTicks() {
    using namespace std::chrono;
    return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
               system_clock::now().time_since_epoch())
        .count();
}

std::atomic<Timer::Clock> g_clock{&systemTicks};

} // namespace

Timer::Timer() {
    registerTimer();
}

Timer::Timer(Callback callback, std::int64_t intervalMs, bool repeat, std::int32_t phase)
    : m_interval(intervalMs)
    , m_phase(phase)
    , m_callback(std::move(callback))
    , m_repeat(repeat) {
    registerTimer();
}

Timer::~Timer() {
    unregisterTimer();
}

void Timer::registerTimer() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.active.begin(), r.active.end(), this) == r.active.end() &&
        std::find(r.pending.begin(), r.pending.end(), this) == r.pending.end())
        r.pending.push_back(this);
}

void Timer::unregisterTimer() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::replace(r.active.begin(), r.active.end(), this, static_cast<Timer*>(nullptr));
    std::erase(r.pending, this);
}

void Timer::setCallback(Callback callback) {
    Callback replaced;
    {
        std::lock_guard lock(registry().mutex);
        replaced = std::exchange(m_callback, std::move(callback));
        m_callbackLent = false;
        ++m_callbackGeneration;
    }
    // The replaced callback may own the last reference to another timer, whose destructor takes the
    // registry lock: it is destroyed here, after the lock is released.
}

bool Timer::hasCallback() const {
    std::lock_guard lock(registry().mutex);
    return m_callbackLent || static_cast<bool>(m_callback);
}

std::size_t Timer::slotCount() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.active.size() + r.pending.size();
}

void Timer::setClock(Clock clock) {
    g_clock.store(clock ? clock : &systemTicks);
}

std::int64_t Timer::nowTicks() {
    return g_clock.load()();
}

void Timer::start() {
    // Under the registry lock, so that a tick on the frame thread never sees the timer running with the
    // deadline of an earlier run.
    const std::int64_t deadline = nowMs() + m_interval;
    std::lock_guard lock(registry().mutex);
    bool idle = false;
    if (m_running.compare_exchange_strong(idle, true))
        m_deadline.store(deadline);
}

void Timer::stop() {
    bool running = true;
    m_running.compare_exchange_strong(running, false);
}

void Timer::restart() {
    stop();
    start();
}

void Timer::singleShot(std::int64_t intervalMs, Callback callback) {
    auto* timer = new Timer();
    timer->setInterval(intervalMs);
    timer->setRepeat(false);
    timer->setCallback([timer, callback = std::move(callback)] {
        // The timer goes away even when the callback throws. An empty callback would throw into the
        // frame loop; it is skipped.
        const std::unique_ptr<Timer> drop(timer);
        if (callback)
            callback();
    });
    timer->start();
}

// A callback lent out of its timer for one firing. It goes back when the firing ends, however it
// ends, unless the timer is gone or was given another callback meanwhile; otherwise it is destroyed
// after the lock is released.
struct Timer::LentCallback {
    explicit LentCallback(std::size_t slotIndex)
        : slot(slotIndex) {}
    LentCallback(const LentCallback&) = delete;
    LentCallback& operator=(const LentCallback&) = delete;

    std::size_t slot = 0;
    Timer* timer = nullptr;
    std::uint64_t generation = 0;
    Callback callback;

    ~LentCallback() {
        if (!timer)
            return;
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        if (r.active[slot] == timer && timer->m_callbackGeneration == generation) {
            timer->m_callback = std::move(callback);
            timer->m_callbackLent = false;
        }
    }
};

void Timer::tick(std::int32_t phase) {
    auto& r = registry();
    std::size_t count = 0;
    {
        std::lock_guard lock(r.mutex);
        if (r.walking == 0)
            std::erase(r.active, static_cast<Timer*>(nullptr));
        r.active.insert(r.active.end(), r.pending.begin(), r.pending.end());
        r.pending.clear();
        if (r.active.empty())
            return;
        count = r.active.size();
        ++r.walking;
    }
    // Lowered however the walk ends, a throwing callback included, so that null slots are dropped again.
    struct Walk {
        TimerRegistry& registry;
        ~Walk() {
            std::lock_guard lock(registry.mutex);
            --registry.walking;
        }
    } walk{r};

    const std::int64_t now = nowTicks();
    const std::int64_t nowInMs = now / 10000;

    for (std::size_t i = 0; i < count; ++i) {
        // The slot and the timer's fields are read under the lock, so that a timer destroyed on another
        // thread is seen either whole or as null. The callback runs outside the lock: it may create,
        // stop or destroy timers, its own included.
        LentCallback lent(i);
        {
            std::lock_guard lock(r.mutex);
            Timer* timer = r.active[i];
            if (!timer || !timer->m_running.load() || timer->m_phase != phase ||
                now < timer->m_deadline.load() * 10000)
                continue;
            if (timer->m_repeat)
                timer->m_deadline.store(nowInMs + timer->m_interval);
            else
                timer->m_running.store(false);
            if (!timer->m_callback)
                continue;
            lent.timer = timer;
            lent.generation = timer->m_callbackGeneration;
            lent.callback = std::exchange(timer->m_callback, nullptr);
            timer->m_callbackLent = true;
        }
        lent.callback();
    }
}

} // namespace F2
