#pragma once

#include "app/chart/engine/Candle.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

// The prices of a stored candle as a chart shows them: plain, or Heikin-Ashi.
class ICandleCustomization {
public:
    virtual ~ICandleCustomization() = default;
    virtual double open(const Candle& candle) const = 0;
    virtual double close(const Candle& candle) const = 0;
    virtual double low(const Candle& candle) const = 0;
    virtual double high(const Candle& candle) const = 0;

    static const ICandleCustomization& getDefault();
    static const ICandleCustomization& getHeikinAshi();
};

// The two readings written out once, so that loops over many candles can use them inline.
struct DefaultPrices {
    static double open(const Candle& c) { return c.open; }
    static double close(const Candle& c) { return c.close; }
    static double low(const Candle& c) { return c.min; }
    static double high(const Candle& c) { return c.max; }
};

struct HeikinAshiPrices {
    static double open(const Candle& c) { return std::isnan(c.haOpen) ? c.open : c.haOpen; }
    static double close(const Candle& c) { return (c.close + c.open + c.min + c.max) * 0.25; }
    static double low(const Candle& c) { return std::min(std::min(c.min, open(c)), close(c)); }
    static double high(const Candle& c) { return std::max(std::max(c.max, open(c)), close(c)); }
};

} // namespace vizevod
