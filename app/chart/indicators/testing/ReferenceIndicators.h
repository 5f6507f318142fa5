#pragma once

#include <string>
#include <vector>

namespace vizevod {

class ChartData;

namespace testing {

// A candle as a series sees it: prices through the store's reading (plain or Heikin-Ashi).
struct ReferenceCandle {
    bool has = false;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
};

std::vector<ReferenceCandle> referenceCandles(const ChartData& data);

// The values of every line of the series that settings describe, worked out plainly from the
// formulas over all candles, one vector per line indexed by position; not-a-number where a line
// has no valid value.
std::vector<std::vector<double>> referenceLines(const std::string& settings,
                                                const std::vector<ReferenceCandle>& candles);

} // namespace testing
} // namespace vizevod
