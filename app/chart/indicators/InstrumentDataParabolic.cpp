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

namespace {

// value, or the fallback when value is not finite. A branch that is never taken costs a walk nothing, while
// the select the compiler would make instead goes through the integer registers on its chain of steps.
inline double finiteOr(double value, double fallback) {
    if (!std::isfinite(value)) [[unlikely]] {
        asm("");
        return fallback;
    }
    return value;
}

} // namespace

// Walks a candle with data from the stop it was given and answers the stop for the candle after it. When
// the candle crosses the stop, the trend turns: the old trend's extreme becomes the candle's stop and the
// walk goes on from there.
[[gnu::always_inline]] inline double InstrumentDataParabolic::walk(WalkState& state, double& value,
                                                                   double high, double low,
                                                                   double acceleration,
                                                                   double maxAcceleration) {
    const double extremeHigh = state.extremeHigh;
    const double extremeLow = state.extremeLow;
    state.extremeLow = std::min(extremeLow, low);
    state.extremeHigh = std::max(extremeHigh, high);
    double next;
    if (state.up) {
        value = finiteOr(value, state.extremeLow);
        if (value > low) [[unlikely]] {
            value = state.extremeHigh;
            state.extremeLow = low;
            state.extremeHigh = high;
            state.factor = acceleration;
            state.up = false;
            value = finiteOr(value, high);
            next = value - acceleration * (value - low);
            next = std::max(next, std::max(high, state.previousHigh));
        } else {
            next = value + state.factor * (state.extremeHigh - value);
            next = std::min(next, std::min(low, state.previousLow));
            // A new extreme is a coin toss in a trend.
            state.factor = selectIfGreater(
                high, extremeHigh, std::min(state.factor + acceleration, maxAcceleration), state.factor);
        }
    } else {
        value = finiteOr(value, state.extremeHigh);
        if (value < high) [[unlikely]] {
            value = state.extremeLow;
            state.extremeHigh = high;
            state.extremeLow = low;
            state.factor = acceleration;
            state.up = true;
            value = finiteOr(value, low);
            next = value + acceleration * (high - value);
            next = std::min(next, std::min(low, state.previousLow));
        } else {
            next = value - state.factor * (value - state.extremeLow);
            next = std::max(next, std::max(high, state.previousHigh));
            state.factor = selectIfGreater(
                extremeLow, low, std::min(state.factor + acceleration, maxAcceleration), state.factor);
        }
    }
    state.previousLow = low;
    state.previousHigh = high;
    return next;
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
    // The newest candle is walked once the next one exists.
    const int32_t walkEnd = n - 1;
    if (full) {
        if (from >= walkEnd)
            return n;
        // Every position's stop is the value its own walk leaves; checkpoints are written at the ends of
        // the stretches between them.
        const uint8_t* valid = candles.columns.valid;
        const double* highs = candles.columns.high;
        const double* lows = candles.columns.low;
        m_values.forRuns(b, from, walkEnd, [&](int32_t first, int32_t end, double* slots) {
            for (int32_t k = first; k < end;) {
                const int32_t toCheckpoint = static_cast<int32_t>((0u - (b + static_cast<uint32_t>(k) + 1)) &
                                                                  (kCheckpointSpacing - 1));
                const int32_t stretchEnd = std::min(end, k + toCheckpoint + 1);
                WalkState walked = state;
                double value = pending;
                for (; k < stretchEnd; ++k) {
                    double next = std::numeric_limits<double>::quiet_NaN();
                    if (valid[k]) [[likely]]
                        next = walk(walked, value, highs[k], lows[k], acceleration, maxAcceleration);
                    slots[k - first] = value;
                    value = next;
                }
                state = walked;
                pending = value;
                if (isCheckpoint(stretchEnd - 1))
                    m_checkpoints.at(b, stretchEnd - 1) = state;
            }
        });
        m_values.at(b, walkEnd) = pending;
        return n;
    }
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t k, auto compare, auto) {
            if (k >= walkEnd)
                return false;
            double value = pending;
            double next = std::numeric_limits<double>::quiet_NaN();
            if (candles.has(k))
                next = walk(state, value, candles.high(k), candles.low(k), acceleration, maxAcceleration);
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
