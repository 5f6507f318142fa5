#include "app/chart/indicators/InstrumentDataParabolic.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

InstrumentDataParabolic::InstrumentDataParabolic(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    addStore(m_values);
    addStore(m_checkpoints);
    InstrumentDataParabolic::setSettings(settings);
}

void InstrumentDataParabolic::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_color = reader.getColor("sar_color", 0x22C0FAFF);
    m_acceleration = static_cast<float>(reader.getDouble("sar_accel", 0.02));
    m_maxAcceleration = static_cast<float>(reader.getDouble("sar_maxaccel", 0.2));
    recalculateAll();
}

bool InstrumentDataParabolic::WalkState::operator==(const WalkState& other) const {
    return up == other.up && sameValue(factor, other.factor) && sameValue(extremeHigh, other.extremeHigh) &&
           sameValue(extremeLow, other.extremeLow) && sameValue(previousHigh, other.previousHigh) &&
           sameValue(previousLow, other.previousLow);
}

int32_t InstrumentDataParabolic::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const int32_t n = candleCount();
    const uint32_t b = base();
    const CandleView candles(*m_chartData);
    const double acceleration = m_acceleration;
    const double maxAcceleration = m_maxAcceleration;
    // The start state comes from the first two candles with data; a change there restarts the walk.
    int32_t scanEnd = n - 1;
    for (int32_t k = 0, seen = 0; k < n; ++k) {
        if (candles.has(k) && ++seen == 2) {
            scanEnd = k;
            break;
        }
    }
    if (from <= scanEnd)
        from = 0;
    // Otherwise the walk goes on from the state after the last checkpoint before from.
    auto isCheckpoint = [b](int32_t k) {
        return ((b + static_cast<uint32_t>(k) + 1) & (kCheckpointSpacing - 1)) == 0;
    };
    if (from > 0)
        from -= static_cast<int32_t>((b + static_cast<uint32_t>(from)) & (kCheckpointSpacing - 1));
    if (from < 0)
        from = 0;

    WalkState state;
    if (from == 0) {
        state.factor = m_acceleration;
        state.extremeHigh = 2.2250738585072014e-308;
        state.extremeLow = std::numeric_limits<double>::max();
        for (int32_t k = 0; k <= scanEnd; ++k) {
            if (!candles.has(k))
                continue;
            state.extremeLow = std::min(state.extremeLow, candles.low(k));
            state.extremeHigh = std::max(state.extremeHigh, candles.high(k));
            state.previousLow = candles.low(k);
            state.previousHigh = candles.high(k);
        }
        state.up = !nearlyEqual(state.extremeLow, state.previousLow);
        m_values.at(b, 0) = state.up ? state.extremeLow : state.extremeHigh;
    } else {
        state = m_checkpoints.at(b, from - 1);
    }
    if (n == 1)
        return 1;

    // The stop for the candle being walked, as the walk of the candle before left it.
    double pending = m_values.at(b, from);
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t k, auto compare, auto) {
            if (k >= n - 1)
                return false; // the newest candle is walked once the next one exists
            double value = pending;
            double next = std::numeric_limits<double>::quiet_NaN();
            if (candles.has(k)) {
                const double high = candles.high(k);
                const double low = candles.low(k);
                for (int pass = 0; pass < 2; ++pass) {
                    const bool newExtreme = state.up ? high > state.extremeHigh : low < state.extremeLow;
                    state.extremeLow = std::min(state.extremeLow, low);
                    state.extremeHigh = std::max(state.extremeHigh, high);
                    if (!std::isfinite(value))
                        value = state.up ? state.extremeLow : state.extremeHigh;
                    const double sar = value;
                    if (state.up) {
                        if (sar > low && pass == 0) {
                            state.extremeLow = low;
                            value = state.extremeHigh;
                            state.extremeHigh = high;
                            state.factor = acceleration;
                            state.up = false;
                            continue;
                        }
                        next = sar + state.factor * (state.extremeHigh - sar);
                        next = std::min(next, std::min(low, state.previousLow));
                    } else {
                        if (sar < high && pass == 0) {
                            state.extremeHigh = high;
                            value = state.extremeLow;
                            state.extremeLow = low;
                            state.factor = acceleration;
                            state.up = true;
                            continue;
                        }
                        next = sar - state.factor * (sar - state.extremeLow);
                        next = std::max(next, std::max(high, state.previousHigh));
                    }
                    // A new extreme is a coin toss in a trend.
                    state.factor = branchFreeSelect(
                        newExtreme, std::min(state.factor + acceleration, maxAcceleration), state.factor);
                    state.previousLow = low;
                    state.previousHigh = high;
                    break;
                }
            }
            pending = next;
            bool changed = writeSlot(m_values.at(b, k), value, compare);
            changed |= writeSlot(m_values.at(b, k + 1), next, compare);
            if (isCheckpoint(k)) {
                WalkState& checkpoint = m_checkpoints.at(b, k);
                changed |= compare && !(checkpoint == state);
                checkpoint = state;
            }
            return changed;
        },
        isCheckpoint);
}

SeriesValue InstrumentDataParabolic::value(int32_t line, CandleId number) const {
    return line == 0 ? storedValue(m_values, number) : SeriesValue{};
}

void InstrumentDataParabolic::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    const double savedMin = m_rangeMin;
    const double savedMax = m_rangeMax;
    InstrumentData::updateRange(first, last);
    const int64_t firstId = m_chartData->firstId();
    const int64_t begin = std::max<int64_t>(first, firstId) - firstId;
    const int64_t end = std::min<int64_t>(candleCount(), static_cast<int64_t>(last) - firstId + 1);
    if (end - begin > 1) {
        for (int64_t p = begin; p < end; ++p)
            foldRange(m_values.at(base(), static_cast<int32_t>(p)));
        if (!nearlyEqual(m_rangeMin, m_rangeMax))
            return;
    }
    m_rangeMin = savedMin;
    m_rangeMax = savedMax;
}

} // namespace vizevod
