#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace F2 {

// The client's application id in the platform's statistics.
inline constexpr std::string_view applicationId = "zurered.wingl";

// The figures of one performance-statistics line.
struct PerformanceFigures {
    std::string userAgent;
    std::string deviceKind;
    std::string osName;
    std::string manufacturer;
    std::optional<std::string> renderingBackend;
    std::int64_t fps = 0;
    std::int64_t uptime = 0;
    std::uint32_t memoryUsage = 0;
    float cpu = 0;
    std::int32_t disconnectsNotifications = 0;
    std::uint32_t disconnects = 0;
    std::uint32_t socketIn = 0;
    std::uint32_t socketOut = 0;
    std::int32_t candles = 0;
    std::uint32_t connects = 0;
    std::string endpoint;
};

// Candles counted since the last statistics line.
std::atomic<std::int32_t>& candleCounter();

// Reads the figures now; the byte and candle counters restart from 0.
PerformanceFigures takePerformanceFigures();

// "type=perfomance stats&source=gl client&user_id=..&...&endpoint=<host>", the keys without a value
// left out where the line allows it.
std::string performanceStatisticsText(std::int64_t userId, const PerformanceFigures& figures);

} // namespace F2
