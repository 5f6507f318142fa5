#pragma once

#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace vizevod {

// The highest high and lowest low of the last `period` positions (fewer at the start), over the
// candles with data, advanced one position at a time. The positions go in blocks of `period`: the
// window ending at j is the tail of the block before j's block and the head of j's block, so its
// extremes are those of the tail (worked out backwards once per block) and of the head (carried
// forward), a few comparisons per candle whatever the prices do. A series keeps one and starts it
// at every run.
class WindowExtremes {
public:
    explicit WindowExtremes(int32_t period = 0) { setPeriod(period); }

    void setPeriod(int32_t period) {
        m_period = period;
        // A window longer than the store holds all candles from the first on: one block does.
        m_block = std::clamp(period, 0, ChartData::kCapacity);
        m_tailHigh.assign(static_cast<size_t>(m_block) + 1, kLowest);
        m_tailLow.assign(static_cast<size_t>(m_block) + 1, kHighest);
    }

    // Prepares to advance to from: the block before from, the last candles with and without data.
    void start(const CandleView& candles, int32_t from) {
        m_lastGap = m_lastValid = -1;
        for (int32_t k = windowStart(from); k < from; ++k) {
            if (candles.has(k))
                m_lastValid = k;
            else
                m_lastGap = k;
        }
        if (m_period > 0)
            beginBlock(candles, from);
    }

    // False when the window holds no candle with data.
    bool advance(const CandleView& candles, int32_t j) {
        if (candles.has(j))
            m_lastValid = j;
        else
            m_lastGap = j;
        if (m_period <= 0)
            return false;
        if (j - m_blockStart == m_block)
            beginBlock(candles, j);
        // A price of a candle without data is not-a-number, which the comparisons pass over.
        m_headHigh = branchFreeMax(m_headHigh, candles.high(j));
        m_headLow = branchFreeMin(m_headLow, candles.low(j));
        const size_t tail = static_cast<size_t>(j - m_blockStart + 1);
        m_high = branchFreeMax(m_tailHigh[tail], m_headHigh);
        m_low = branchFreeMin(m_tailLow[tail], m_headLow);
        return m_lastValid >= windowStart(j);
    }

    // Whether the window ending at j holds a candle without data.
    bool hasGap(int32_t j) const { return m_lastGap >= windowStart(j); }
    // The extremes of the window last advanced to; only after advance() returned true.
    double high() const { return m_high; }
    double low() const { return m_low; }

private:
    static constexpr double kLowest = -std::numeric_limits<double>::infinity();
    static constexpr double kHighest = std::numeric_limits<double>::infinity();

    // Starts the block at position start: the extremes of each tail of the block before it,
    // tail[i] covering [start - block + i, start) (tail[block] is empty).
    void beginBlock(const CandleView& candles, int32_t start) {
        m_blockStart = start;
        m_headHigh = kLowest;
        m_headLow = kHighest;
        double high = kLowest;
        double low = kHighest;
        for (int32_t i = m_block - 1; i >= 0; --i) {
            const int32_t k = start - m_block + i;
            if (k >= 0) {
                high = branchFreeMax(high, candles.high(k));
                low = branchFreeMin(low, candles.low(k));
            }
            m_tailHigh[static_cast<size_t>(i)] = high;
            m_tailLow[static_cast<size_t>(i)] = low;
        }
    }

    int32_t windowStart(int32_t j) const {
        return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(j) - m_period + 1));
    }

    int32_t m_period = 0;
    int32_t m_block = 0;
    int32_t m_blockStart = 0;
    int32_t m_lastGap = -1;
    int32_t m_lastValid = -1;
    double m_headHigh = kLowest;
    double m_headLow = kHighest;
    double m_high = kLowest;
    double m_low = kHighest;
    std::vector<double> m_tailHigh;
    std::vector<double> m_tailLow;
};

} // namespace vizevod
