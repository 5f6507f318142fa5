#include "app/chart/indicators/InstrumentDataParabolic.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

namespace {

struct WalkState {
    bool up = true;
    double factor = 0.0;
    double extremeHigh = 0.0;
    double extremeLow = 0.0;
    double previousHigh = 0.0;
    double previousLow = 0.0;
};

} // namespace

InstrumentDataParabolic::InstrumentDataParabolic(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    for (IdStore<double>* store :
         {&m_values, &m_up, &m_factor, &m_extremeHigh, &m_extremeLow, &m_previousHigh, &m_previousLow})
        addStore(*store);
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

int32_t InstrumentDataParabolic::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const int32_t n = candleCount();
    const uint32_t b = base();
    return withCandles(*m_chartData, [&](const auto& candles) {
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
            state.up = m_up.at(b, from - 1) != 0.0;
            state.factor = m_factor.at(b, from - 1);
            state.extremeHigh = m_extremeHigh.at(b, from - 1);
            state.extremeLow = m_extremeLow.at(b, from - 1);
            state.previousHigh = m_previousHigh.at(b, from - 1);
            state.previousLow = m_previousLow.at(b, from - 1);
        }
        if (n == 1)
            return 1;

        return runPositions(from, dirtyEnd, full, [&](int32_t k, bool compare) {
            if (k >= n - 1)
                return false; // the newest candle is walked once the next one exists
            double& value = m_values.at(b, k);
            double& nextValue = m_values.at(b, k + 1);
            const double oldValue = value;
            const double oldNext = nextValue;
            if (!candles.has(k)) {
                nextValue = std::numeric_limits<double>::quiet_NaN();
            } else {
                const double high = candles.high(k);
                const double low = candles.low(k);
                for (int pass = 0; pass < 2; ++pass) {
                    const bool newExtreme = state.up ? high > state.extremeHigh : low < state.extremeLow;
                    state.extremeLow = std::min(state.extremeLow, low);
                    state.extremeHigh = std::max(state.extremeHigh, high);
                    double sar = value;
                    if (!std::isfinite(sar)) {
                        sar = state.up ? state.extremeLow : state.extremeHigh;
                        value = sar;
                    }
                    double next;
                    if (state.up) {
                        if (sar > low && pass == 0) {
                            state.extremeLow = low;
                            value = state.extremeHigh;
                            state.extremeHigh = high;
                            state.factor = m_acceleration;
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
                            state.factor = m_acceleration;
                            state.up = true;
                            continue;
                        }
                        next = sar - state.factor * (sar - state.extremeLow);
                        next = std::max(next, std::max(high, state.previousHigh));
                    }
                    nextValue = next;
                    if (newExtreme)
                        state.factor = std::min(state.factor + m_acceleration, m_maxAcceleration);
                    state.previousLow = low;
                    state.previousHigh = high;
                    break;
                }
            }
            bool changed = compare && (!sameValue(value, oldValue) || !sameValue(nextValue, oldNext));
            changed |= writeSlot(m_up.at(b, k), state.up ? 1.0 : 0.0, compare);
            changed |= writeSlot(m_factor.at(b, k), state.factor, compare);
            changed |= writeSlot(m_extremeHigh.at(b, k), state.extremeHigh, compare);
            changed |= writeSlot(m_extremeLow.at(b, k), state.extremeLow, compare);
            changed |= writeSlot(m_previousHigh.at(b, k), state.previousHigh, compare);
            changed |= writeSlot(m_previousLow.at(b, k), state.previousLow, compare);
            return changed;
        });
    });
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
