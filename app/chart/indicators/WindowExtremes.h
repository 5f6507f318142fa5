#pragma once

#include "app/chart/indicators/CandleView.h"

#include <algorithm>
#include <cstdint>

namespace vizevod {

// The highest high and lowest low of the last `period` positions (fewer at the start), over the
// candles with data, advanced one position at a time. An extreme that leaves the window is found
// again by a scan, so a pass costs about one comparison per candle.
class WindowExtremes {
public:
    explicit WindowExtremes(int32_t period)
        : m_period(period) {}

    // Prepares to advance to from: notes the last candle without data before it in the window.
    void start(const CandleView& candles, int32_t from) {
        m_high = m_low = m_lastGap = -1;
        for (int32_t k = windowStart(from); k < from; ++k) {
            if (!candles.has(k))
                m_lastGap = k;
        }
    }

    // False when the window holds no candle with data.
    bool advance(const CandleView& candles, int32_t j) {
        const bool has = candles.has(j);
        if (!has)
            m_lastGap = j;
        if (m_period <= 0) {
            m_high = m_low = -1;
            return false;
        }
        const int32_t lo = windowStart(j);
        // Of equal extremes the later one is kept: it stays in the window longest.
        if (m_high < lo) {
            m_high = -1;
            for (int32_t k = lo; k <= j; ++k) {
                if (candles.has(k) && (m_high < 0 || candles.high(k) >= m_highValue)) {
                    m_high = k;
                    m_highValue = candles.high(k);
                }
            }
        } else if (has && candles.high(j) >= m_highValue) {
            m_high = j;
            m_highValue = candles.high(j);
        }
        if (m_low < lo) {
            m_low = -1;
            for (int32_t k = lo; k <= j; ++k) {
                if (candles.has(k) && (m_low < 0 || candles.low(k) <= m_lowValue)) {
                    m_low = k;
                    m_lowValue = candles.low(k);
                }
            }
        } else if (has && candles.low(j) <= m_lowValue) {
            m_low = j;
            m_lowValue = candles.low(j);
        }
        return m_high >= 0;
    }

    // Whether the window ending at j holds a candle without data.
    bool hasGap(int32_t j) const { return m_lastGap >= windowStart(j); }
    // The extremes of the window last advanced to; only after advance() returned true.
    double high() const { return m_highValue; }
    double low() const { return m_lowValue; }

private:
    int32_t windowStart(int32_t j) const {
        return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(j) - m_period + 1));
    }

    int32_t m_period;
    int32_t m_high = -1;
    int32_t m_low = -1;
    int32_t m_lastGap = -1;
    double m_highValue = 0.0;
    double m_lowValue = 0.0;
};

} // namespace vizevod
