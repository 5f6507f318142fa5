#include "app/chart/engine/Candle.h"

#include <array>

namespace vizevod {

namespace {

constexpr std::array<int64_t, 20> kSeconds = {1,     5,     10,    15,     30,      60,      120,
                                              300,   600,   900,   1800,   3600,    7200,    14400,
                                              28800, 43200, 86400, 604800, 2592000, 31536000};
constexpr std::array<std::string_view, 20> kNames = {"1s", "5s",  "10s", "15s", "30s", "1m", "2m",
                                                     "5m", "10m", "15m", "30m", "1H",  "2H", "4H",
                                                     "8H", "12H", "1D",  "1W",  "1M",  "1Y"};

} // namespace

int64_t candleSizeByIndex(CandleSize index) {
    if (index < 0 || index >= static_cast<CandleSize>(kSeconds.size()))
        return 0;
    return kSeconds[static_cast<size_t>(index)];
}

int32_t candleSeconds(CandleSize index) {
    return static_cast<int32_t>(candleSizeByIndex(index));
}

CandleSize candleSizeFromSeconds(int64_t seconds) {
    for (size_t i = 0; i < kSeconds.size(); ++i) {
        if (kSeconds[i] == seconds)
            return static_cast<CandleSize>(i);
    }
    return kNoCandleSize;
}

CandleSize candleSizeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<CandleSize>(i);
    }
    return kNoCandleSize;
}

std::string_view candleSizeName(CandleSize index) {
    if (index < 0 || index >= static_cast<CandleSize>(kNames.size()))
        return {};
    return kNames[static_cast<size_t>(index)];
}

const Candle& emptyCandle() {
    static const Candle empty;
    return empty;
}

} // namespace vizevod
