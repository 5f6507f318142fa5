#pragma once

#include <algorithm>
#include <cstdint>

namespace vizevod {

// The highest high and lowest low of the last `period` positions (fewer at the start), over the
// candles with data, advanced one position at a time. An extreme that leaves the window is found
// again by a scan, so a pass costs about one comparison per candle.
template <class View> class WindowExtremes {
public:
    explicit WindowExtremes(int32_t period)
        : m_period(period) {}

    // Prepares to advance to from: notes the last candle without data before it in the window.
    void start(const View& candles, int32_t from) {
        m_high = m_low = m_lastGap = -1;
        for (int64_t k = std::max<int64_t>(0, static_cast<int64_t>(from) - m_period + 1); k < from; ++k) {
            if (!candles.has(static_cast<int32_t>(k)))
                m_lastGap = static_cast<int32_t>(k);
        }
    }

    // False when the window holds no candle with data.
    bool advance(const View& candles, int32_t j) {
        if (!candles.has(j))
            m_lastGap = j;
        if (m_period <= 0) {
            m_high = m_low = -1;
            return false;
        }
        const int32_t lo = windowStart(j);
        const bool has = candles.has(j);
        if (m_high < lo) {
            m_high = -1;
            for (int32_t k = lo; k <= j; ++k) {
                if (candles.has(k) && (m_high < 0 || candles.high(k) >= candles.high(m_high)))
                    m_high = k;
            }
        } else if (has && candles.high(j) >= candles.high(m_high)) {
            m_high = j;
        }
        if (m_low < lo) {
            m_low = -1;
            for (int32_t k = lo; k <= j; ++k) {
                if (candles.has(k) && (m_low < 0 || candles.low(k) <= candles.low(m_low)))
                    m_low = k;
            }
        } else if (has && candles.low(j) <= candles.low(m_low)) {
            m_low = j;
        }
        return m_high >= 0;
    }

    // Whether the window ending at j holds a candle without data.
    bool hasGap(int32_t j) const { return m_lastGap >= windowStart(j); }
    int32_t highPosition() const { return m_high; }
    int32_t lowPosition() const { return m_low; }

private:
    int32_t windowStart(int32_t j) const {
        return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(j) - m_period + 1));
    }

    int32_t m_period;
    int32_t m_high = -1;
    int32_t m_low = -1;
    int32_t m_lastGap = -1;
};

} // namespace vizevod

namespace vizevod {

// The closes of a candle view seen as highs and lows, for the extremes of the closes alone.
template <class View> struct ClosesOf {
    const View* candles;
    bool has(int32_t k) const { return candles->has(k); }
    double high(int32_t k) const { return candles->close(k); }
    double low(int32_t k) const { return candles->close(k); }
};

} // namespace vizevod
