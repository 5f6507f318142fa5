#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace vizevod {

// Nanoseconds since the Unix epoch on the server-synchronised clock.
using VozClock = int64_t;
using CandleId = int32_t;
// Index 0-19 into the table of candle durations; 20 means no size.
using CandleSize = int32_t;

constexpr CandleId kNoCandleId = std::numeric_limits<int32_t>::min();
constexpr CandleSize kNoCandleSize = 20;
constexpr uint32_t kCandleValidBit = 0x80000000u;
constexpr int64_t kNanosPerSecond = 1000000000;

struct Candle {
    double min = 0.0;
    double max = 0.0;
    double open = 0.0;
    double close = 0.0;
    double volume = 0.0;
    double haOpen = std::numeric_limits<double>::quiet_NaN();
    VozClock from = 0;
    CandleId id = kNoCandleId;
    uint32_t sizeAndValid = 0;

    bool valid() const { return (sizeAndValid & kCandleValidBit) != 0; }
    uint32_t seconds() const { return sizeAndValid & ~kCandleValidBit; }
    VozClock end() const { return from + static_cast<int64_t>(seconds()) * kNanosPerSecond; }
};

// Seconds of a size index; 0 for any index outside 0-19.
int64_t candleSizeByIndex(CandleSize index);
int32_t candleSeconds(CandleSize index);
// The index of a duration in the table; 20 for any other value.
CandleSize candleSizeFromSeconds(int64_t seconds);
// Exact, case-sensitive match of the size names ("1s" ... "1Y"); 20 when none matches.
CandleSize candleSizeFromName(std::string_view name);
std::string_view candleSizeName(CandleSize index);
// The process-wide record of "no candle".
const Candle& emptyCandle();

} // namespace vizevod
