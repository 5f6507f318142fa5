#pragma once

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/BranchFree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vizevod {

// Price sources of the series settings ("ma_value" and alike).
enum PriceSource : int32_t { SourceClose = 0, SourceOpen = 1, SourceMin = 2, SourceMax = 3 };
int32_t priceSourceOf(const std::string& name);

// The candles of a store by logical position, with their prices as the store shows them; a price
// is not-a-number for a candle without data.
struct CandleView {
    CandleColumns columns;

    explicit CandleView(ChartData& data)
        : columns(data.columns()) {}

    bool has(int32_t position) const { return columns.valid[position] != 0; }
    double open(int32_t position) const { return columns.open[position]; }
    double close(int32_t position) const { return columns.close[position]; }
    double low(int32_t position) const { return columns.low[position]; }
    double high(int32_t position) const { return columns.high[position]; }
    const double* prices(int32_t source) const {
        switch (source) {
        case SourceOpen:
            return columns.open;
        case SourceMin:
            return columns.low;
        case SourceMax:
            return columns.high;
        default:
            return columns.close;
        }
    }
};

// The true range of candle k; its own max - min after a candle without data (the previous close
// is then not-a-number, which std::max passes over); none without data.
inline double trueRange(const CandleView& candles, int32_t k) {
    const double high = candles.high(k);
    const double low = candles.low(k);
    if (k == 0)
        return high - low;
    const double previousClose = candles.close(k - 1);
    return branchFreeMax(high - low,
                         branchFreeMax(std::fabs(high - previousClose), std::fabs(low - previousClose)));
}

// The true ranges of a view's candles as the input of an average.
struct TrueRanges {
    const CandleView& candles;
    double operator()(int32_t k) const { return trueRange(candles, k); }
    // Whether candle k has a true range, without working it out.
    bool present(int32_t k) const { return !std::isnan(candles.high(k) - candles.low(k)); }
};

} // namespace vizevod
