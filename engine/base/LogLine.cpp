#include "engine/base/LogLine.h"

#include "engine/base/Logger.h"

namespace F2 {

LogLine::LogLine()
    : m_start(std::chrono::steady_clock::now()) {}

LogLine::LogLine(bool error)
    : m_start(std::chrono::steady_clock::now())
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
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    m_start = now;
    try {
        getLogger().trace("{} [ {} ms ]", label, elapsed);
    } catch (...) {
    }
}

} // namespace F2
