#include "engine/json/IServerClock.h"

#include <chrono>
#include <mutex>

namespace F2::json {

namespace {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IServerClock>& installedClock() {
    static std::shared_ptr<IServerClock> clock = std::make_shared<SystemServerClock>();
    return clock;
}

} // namespace

int64_t SystemServerClock::now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void setServerClock(std::shared_ptr<IServerClock> clock) {
    if (!clock)
        clock = std::make_shared<SystemServerClock>();
    std::lock_guard<std::mutex> lock(clockMutex());
    installedClock() = std::move(clock);
}

std::shared_ptr<IServerClock> serverClock() {
    std::lock_guard<std::mutex> lock(clockMutex());
    return installedClock();
}

} // namespace F2::json
