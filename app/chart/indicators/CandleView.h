#pragma once

#include "app/chart/engine/ChartData.h"
#include "app/chart/engine/ICandleCustomization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vizevod {

// Price sources of the series settings ("ma_value" and alike).
enum PriceSource : int32_t { SourceClose = 0, SourceOpen = 1, SourceMin = 2, SourceMax = 3 };
int32_t priceSourceOf(const std::string& name);

struct CustomPrices {
    const ICandleCustomization* customization;
    double open(const Candle& c) const { return customization->open(c); }
    double close(const Candle& c) const { return customization->close(c); }
    double low(const Candle& c) const { return customization->low(c); }
    double high(const Candle& c) const { return customization->high(c); }
};

// The candles of a store by logical position, with their prices read as the store shows them.
// The reading is a template parameter so that the loops over many candles inline it.
template <class Prices> struct CandleView {
    const Candle* ring;
    int32_t head;
    Prices prices;

    const Candle& at(int32_t position) const {
        int32_t index = head + position;
        if (index >= ChartData::kCapacity)
            index -= ChartData::kCapacity;
        return ring[index];
    }
    bool has(int32_t position) const { return at(position).valid(); }
    double open(int32_t position) const { return prices.open(at(position)); }
    double close(int32_t position) const { return prices.close(at(position)); }
    double low(int32_t position) const { return prices.low(at(position)); }
    double high(int32_t position) const { return prices.high(at(position)); }
    double price(int32_t position, int32_t source) const {
        const Candle& c = at(position);
        switch (source) {
        case SourceOpen:
            return prices.open(c);
        case SourceMin:
            return prices.low(c);
        case SourceMax:
            return prices.high(c);
        default:
            return prices.close(c);
        }
    }
    // The price, or not-a-number for a candle without data.
    double priceOrNan(int32_t position, int32_t source) const {
        return has(position) ? price(position, source) : std::numeric_limits<double>::quiet_NaN();
    }
};

// Calls f with the view that fits the store's reading.
template <class F> decltype(auto) withCandles(const ChartData& data, F&& f) {
    const ICandleCustomization* customization = data.customization();
    if (customization == &ICandleCustomization::getDefault())
        return f(CandleView<DefaultPrices>{data.ring(), data.head(), {}});
    if (customization == &ICandleCustomization::getHeikinAshi())
        return f(CandleView<HeikinAshiPrices>{data.ring(), data.head(), {}});
    return f(CandleView<CustomPrices>{data.ring(), data.head(), {customization}});
}

} // namespace vizevod

namespace vizevod {

// The true range of candle k; its own max - min after a candle without data; none without data.
template <class View> double trueRange(const View& candles, int32_t k) {
    if (!candles.has(k))
        return std::numeric_limits<double>::quiet_NaN();
    const double high = candles.high(k);
    const double low = candles.low(k);
    if (k == 0 || !candles.has(k - 1))
        return high - low;
    const double previousClose = candles.close(k - 1);
    return std::max(high - low, std::max(std::fabs(high - previousClose), std::fabs(low - previousClose)));
}

} // namespace vizevod
