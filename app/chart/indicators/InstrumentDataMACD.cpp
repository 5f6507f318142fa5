#include "app/chart/indicators/InstrumentDataMACD.h"

#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>

namespace vizevod {

InstrumentDataMACD::InstrumentDataMACD(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_fastAverage.attach(*this);
    m_slowAverage.attach(*this);
    m_signalAverage.attach(*this);
    InstrumentDataMACD::setSettings(settings);
}

void InstrumentDataMACD::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_fastPeriod = reader.getInt("macd_fast_period", 12);
    m_slowPeriod = reader.getInt("macd_slow_period", 26);
    m_signalPeriod = reader.getInt("macd_sig_period", 9);
    m_colors = {reader.getColor("macd_color", 0x66FFFF), reader.getColor("macd_sig_color", 0xFFAA00FF),
                reader.getColor("macd_base_color", 0x66FFFF)};
    m_widths = {reader.getWidth("macd_width"), reader.getWidth("macd_sig_width"),
                reader.getWidth("macd_base_width")};
    m_fastAverage.setup(AveragingKernel::EMA, m_fastPeriod);
    m_slowAverage.setup(AveragingKernel::EMA, m_slowPeriod);
    m_signalAverage.setup(AveragingKernel::EMA, m_signalPeriod);
    recalculateAll();
}

namespace {

// The MACD line from the two averages; 0 where either has no value, so the signal runs through
// candles without an average.
double macdLine(double fast, double slow) {
    const double line = fast - slow;
    return std::isnan(line) ? 0.0 : line;
}

} // namespace

int32_t InstrumentDataMACD::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const uint32_t b = base();
    const double* closes = CandleView(*m_chartData).columns.close;
    auto close = [closes](int32_t k) { return closes[k]; };
    constexpr auto ema = AveragingKernel::kEMA;
    auto fastAverageCursor = m_fastAverage.cursor(ema, b, from, close);
    auto slowAverageCursor = m_slowAverage.cursor(ema, b, from, close);
    // The signal, an EMA, reads its input only at the position being stepped, right after the
    // two averages got there.
    auto macd = [&](int32_t) { return macdLine(fastAverageCursor.value, slowAverageCursor.value); };
    auto signalAverageCursor = m_signalAverage.cursor(ema, b, from, macd);
    return runPositions(from, dirtyEnd, full, [&](int32_t r, auto compare, auto inner) {
        bool changed = m_fastAverage.step(ema, b, r, fastAverageCursor, close, compare, inner);
        changed |= m_slowAverage.step(ema, b, r, slowAverageCursor, close, compare, inner);
        changed |= m_signalAverage.step(ema, b, r, signalAverageCursor, macd, compare, inner);
        return changed;
    });
}

SeriesValue InstrumentDataMACD::value(int32_t line, CandleId number) const {
    const int32_t position = storedPosition(number);
    if (position < 0)
        return {};
    if (line == 0)
        return {macdLine(m_fastAverage.value(base(), position), m_slowAverage.value(base(), position)), true};
    if (line == 1) {
        const double v = m_signalAverage.value(base(), position);
        return {v, std::isfinite(v)};
    }
    return {};
}

void InstrumentDataMACD::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    for (int64_t k = first; k <= last; ++k) {
        const int32_t position = storedPosition(static_cast<CandleId>(k));
        if (position < 0)
            continue;
        const double signal = m_signalAverage.value(base(), position);
        const double macd =
            macdLine(m_fastAverage.value(base(), position), m_slowAverage.value(base(), position));
        foldRange(signal);
        foldRange(macd);
        foldRange(macd - signal);
    }
    m_rangeMin = std::min(m_rangeMin, 0.0);
    m_rangeMax = std::max(m_rangeMax, 0.0);
}

} // namespace vizevod
