#pragma once

#include <chrono>
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace F2 {

// One log line under construction. Pieces are appended through the "{}" format; when the object ends its
// text is written once: at error level when marked as an error, else at trace level. Nothing here throws.
//
//   LogLine line;
//   line << "Failed CreateTexture " << width;
//   line.setError();
//
// It also carries a steady-clock start for timing lines: timing("step1") writes
// "step1 [ 12 ms ]" at trace level at once and restarts the clock.
class LogLine {
public:
    static constexpr std::size_t inlineCapacity = 500;

    LogLine();
    explicit LogLine(bool error);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    void setError(bool error = true) { m_error = error; }
    bool isError() const { return m_error; }

    template <typename... Args> LogLine& append(fmt::format_string<Args...> format, Args&&... args) noexcept {
        try {
            fmt::format_to(fmt::appender(m_buffer), format, std::forward<Args>(args)...);
        } catch (...) {
            // A piece that cannot be formatted is left out; the rest of the line is still written.
        }
        return *this;
    }
    LogLine& operator<<(std::string_view text) noexcept { return append("{}", text); }
    LogLine& operator<<(const char* text) noexcept { return append("{}", text ? text : ""); }
    LogLine& operator<<(long long value) noexcept { return append("{}", value); }
    LogLine& operator<<(unsigned long long value) noexcept { return append("{}", value); }
    LogLine& operator<<(int value) noexcept { return append("{}", value); }
    LogLine& operator<<(unsigned value) noexcept { return append("{}", value); }
    LogLine& operator<<(long value) noexcept { return append("{}", value); }
    LogLine& operator<<(unsigned long value) noexcept { return append("{}", value); }

    std::string_view text() const { return {m_buffer.data(), m_buffer.size()}; }

    // Writes "<label> [ <ms since start> ms ]" at trace level and restarts the clock.
    void timing(std::string_view label) noexcept;
    void restartClock() { m_start = now(); }

    using Clock = std::chrono::steady_clock::time_point (*)();
    // Replaces the steady clock of timing lines (null restores it).
    static void setClockForTesting(Clock clock);

private:
    static std::chrono::steady_clock::time_point now();

    fmt::basic_memory_buffer<char, inlineCapacity> m_buffer;
    std::chrono::steady_clock::time_point m_start;
    bool m_error = false;
};

} // namespace F2
