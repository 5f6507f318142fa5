#include "app/chart/indicators/InstrumentDataADX.h"

#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vizevod {

namespace {
constexpr double kSmallestNormal = 2.2250738585072014e-308;
}

InstrumentDataADX::InstrumentDataADX(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_trueRangeAverage.attach(*this);
    m_adxAverage.attach(*this);
    m_plusAverage.attach(*this);
    m_minusAverage.attach(*this);
    InstrumentDataADX::setSettings(settings);
}

void InstrumentDataADX::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("adx_period", 14);
    m_colors = {reader.getColor("adx_pdi_color", 0xFF00FF), reader.getColor("adx_ndi_color", 0xFF0000FF),
                reader.getColor("adx_color", 0xFFFF00FF)};
    m_widths = {reader.getWidth("adx_pdi_width"), reader.getWidth("adx_ndi_width"),
                reader.getWidth("adx_width")};
    for (AveragingKernel* average : {&m_plusAverage, &m_minusAverage, &m_trueRangeAverage, &m_adxAverage})
        average->setup(AveragingKernel::EMA, m_period);
    recalculateAll();
}

int32_t InstrumentDataADX::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    const TrueRanges trueRangeAt{candles};
    constexpr auto ema = AveragingKernel::kEMA;
    auto trueRangeAverage = m_trueRangeAverage.cursor(ema, b, from, trueRangeAt);
    // The raw directional indicators of the candle being stepped; always with data (0 where they
    // cannot be worked out).
    double plus = 0.0;
    double minus = 0.0;
    auto plusAt = [&](int32_t) { return plus; };
    auto minusAt = [&](int32_t) { return minus; };
    auto plusAverage = m_plusAverage.cursor(ema, b, from, plusAt);
    auto minusAverage = m_minusAverage.cursor(ema, b, from, minusAt);
    auto dxAt = [&](int32_t) {
        const double p = plusAverage.value;
        const double m = minusAverage.value;
        if (!std::isfinite(p) || !std::isfinite(m))
            return std::numeric_limits<double>::quiet_NaN();
        const double sum = p + m;
        return std::fabs(sum) < kSmallestNormal ? 0.0 : std::fabs(p - m) / sum * 100.0;
    };
    auto adxAverage = m_adxAverage.cursor(ema, b, from, dxAt);
    // The averages are EMAs: each reads its input only at the position being stepped.
    return runPositions(from, dirtyEnd, full, [&](int32_t k, auto compare, auto inner) {
        bool changed = m_trueRangeAverage.step(ema, b, k, trueRangeAverage, trueRangeAt, compare, inner);
        const double atr = trueRangeAverage.value;
        plus = minus = 0.0;
        const bool previousHas = k == 0 ? candles.has(k) : candles.has(k - 1);
        if (std::isfinite(atr) && previousHas && std::fabs(atr) >= kSmallestNormal && k > 0 &&
            candles.has(k)) {
            const double scale = 100.0 / atr;
            plus = branchFreeMax(candles.high(k) - candles.high(k - 1), 0.0) * scale;
            minus = branchFreeMax(candles.low(k - 1) - candles.low(k), 0.0) * scale;
        }
        changed |= m_plusAverage.step(ema, b, k, plusAverage, plusAt, compare, inner);
        changed |= m_minusAverage.step(ema, b, k, minusAverage, minusAt, compare, inner);
        changed |= m_adxAverage.step(ema, b, k, adxAverage, dxAt, compare, inner);
        return changed;
    });
}

SeriesValue InstrumentDataADX::averageAt(const AveragingKernel& average, CandleId number) const {
    return storedValue(average.values(), number);
}

SeriesValue InstrumentDataADX::value(int32_t line, CandleId number) const {
    switch (line) {
    case 0:
        return averageAt(m_plusAverage, number);
    case 1: {
        SeriesValue v = averageAt(m_minusAverage, number);
        v.value += 0.5;
        return v;
    }
    case 2: {
        SeriesValue v = averageAt(m_adxAverage, number);
        v.value += 1.0;
        return v;
    }
    default:
        return {};
    }
}

void InstrumentDataADX::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    for (int64_t k = first; k <= last; ++k) {
        for (const AveragingKernel* average : {&m_plusAverage, &m_minusAverage, &m_adxAverage}) {
            const SeriesValue v = averageAt(*average, static_cast<CandleId>(k));
            if (v.valid)
                foldRange(v.value);
        }
    }
}

} // namespace vizevod
