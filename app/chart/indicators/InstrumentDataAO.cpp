#include "app/chart/indicators/InstrumentDataAO.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

namespace vizevod {

InstrumentDataAO::InstrumentDataAO(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_fastAverage.attach(*this);
    m_slowAverage.attach(*this);
    addStore(m_values);
    InstrumentDataAO::setSettings(settings);
}

void InstrumentDataAO::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_slowPeriod = reader.getInt("ao_period_slow", 34);
    m_fastPeriod = reader.getInt("ao_period_fast", 5);
    m_fastAverage.setup(AveragingKernel::SMA, m_fastPeriod, {.keepValues = false});
    m_slowAverage.setup(AveragingKernel::SMA, m_slowPeriod, {.keepValues = false});
    recalculateAll();
}

int32_t InstrumentDataAO::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    // The averages run over twice the median price (halving is exact, so it waits for the end),
    // worked out once per position for both.
    auto twiceMedianAt = [&](int32_t k) { return candles.low(k) + candles.high(k); };
    m_twiceMedian.resize(static_cast<size_t>(candleCount()));
    double* twiceMedian = m_twiceMedian.data();
    for (int32_t k = std::max(0, from - std::max(m_fastAverage.period(), m_slowAverage.period())); k < from;
         ++k)
        twiceMedian[k] = twiceMedianAt(k);
    auto input = [twiceMedian](int32_t k) { return twiceMedian[k]; };
    constexpr auto sma = AveragingKernel::kSMA;
    auto fast = m_fastAverage.cursor(sma, b, from, twiceMedianAt);
    auto slow = m_slowAverage.cursor(sma, b, from, twiceMedianAt);
    double previous = fast.value - slow.value;
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t j, auto compare, auto inner) {
            twiceMedian[j] = twiceMedianAt(j);
            m_fastAverage.advance(sma, b, j, fast, input, inner);
            m_slowAverage.advance(sma, b, j, slow, input, inner);
            // Every position, also the first of a live update, averages its difference with the
            // one before, so a tick gives what a full calculation gives.
            const double d = fast.value - slow.value;
            const double v = !inner && j == 0 ? d * 0.5 : (previous + d) * 0.25;
            previous = d;
            return writeSlot(m_values.at(b, j), v, compare);
        },
        [&](int32_t j) { return m_fastAverage.settledAfter(b, j) && m_slowAverage.settledAfter(b, j); });
}

SeriesValue InstrumentDataAO::value(int32_t line, CandleId number) const {
    return line == 0 ? storedValue(m_values, number) : SeriesValue{};
}

void InstrumentDataAO::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    InstrumentData::updateRange(first, last);
    foldValidValues(0, first, last);
    m_rangeMin = std::min(m_rangeMin, 0.0);
    m_rangeMax = std::max(m_rangeMax, 0.0);
}

} // namespace vizevod
