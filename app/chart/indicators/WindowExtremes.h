#pragma once

#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

    // False when the window holds no candle with data. Of equal extremes the later one is kept:
    // it stays in the window longest. Whether a candle brings a new extreme is a coin toss on
    // most markets, so the choices are made without branches.
    bool advance(const CandleView& candles, int32_t j) {
        if (!candles.has(j))
            m_lastGap = j;
        if (m_period <= 0) {
            m_high = m_low = -1;
            return false;
        }
        const int32_t lo = windowStart(j);
        if (m_high < lo) {
            rescan(candles, lo, j);
        } else {
            // A price of a candle without data is not-a-number and compares false.
            const double high = candles.high(j);
            const double low = candles.low(j);
            m_high = high >= m_highValue ? j : m_high;
            m_highValue = branchFreeMax(m_highValue, high);
            m_low = low <= m_lowValue ? j : m_low;
            m_lowValue = branchFreeMin(m_lowValue, low);
        }
        if (m_low < lo)
            rescan(candles, lo, j);
        return m_high >= 0;
    }

    // Whether the window ending at j holds a candle without data.
    bool hasGap(int32_t j) const { return m_lastGap >= windowStart(j); }
    // The extremes of the window last advanced to; only after advance() returned true.
    double high() const { return m_highValue; }
    double low() const { return m_lowValue; }

private:
    // Both extremes of [lo, j] afresh; -1 and infinities when no candle there has data.
    void rescan(const CandleView& candles, int32_t lo, int32_t j) {
        m_high = m_low = -1;
        m_highValue = -std::numeric_limits<double>::infinity();
        m_lowValue = std::numeric_limits<double>::infinity();
        for (int32_t k = lo; k <= j; ++k) {
            const double high = candles.high(k);
            const double low = candles.low(k);
            m_high = high >= m_highValue ? k : m_high;
            m_highValue = branchFreeMax(m_highValue, high);
            m_low = low <= m_lowValue ? k : m_low;
            m_lowValue = branchFreeMin(m_lowValue, low);
        }
    }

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
