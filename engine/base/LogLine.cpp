#include "engine/base/LogLine.h"

#include "engine/base/Logger.h"

#include <atomic>

namespace F2 {
namespace {

std::atomic<LogLine::Clock> g_clock{nullptr};

} // namespace

void LogLine::setClockForTesting(Clock clock) {
    g_clock.store(clock);
}

std::chrono::steady_clock::time_point LogLine::now() {
    const Clock clock = g_clock.load(std::memory_order_relaxed);
    return clock ? clock() : std::chrono::steady_clock::now();
}

LogLine::LogLine()
    : m_start(now()) {}

LogLine::LogLine(bool error)
    : m_start(now())
    , m_error(error) {}

LogLine::~LogLine() {
    auto& logger = getLogger();
    const auto level = m_error ? spdlog::level::err : spdlog::level::trace;
    if (!logger.should_log(level))
        return;
    try {
        logger.log(level, "{}", text());
    } catch (...) {
        // The logger reports its own failures; a destructor must not throw.
    }
}

void LogLine::timing(std::string_view label) noexcept {
    const auto time = now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(time - m_start).count();
    m_start = time;
    try {
        getLogger().trace("{} [ {} ms ]", label, elapsed);
    } catch (...) {
    }
}

} // namespace F2
