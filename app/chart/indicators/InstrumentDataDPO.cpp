#include "app/chart/indicators/InstrumentDataDPO.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>

namespace vizevod {

InstrumentDataDPO::InstrumentDataDPO(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    resizeLineVisibility(1);
    m_average.attach(*this);
    addStore(m_values);
    InstrumentDataDPO::setSettings(settings);
}

void InstrumentDataDPO::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_averageCount = reader.getInt("dpo_period", 14) / 2 + 1;
    m_width = reader.getWidth("dpo_width");
    m_color = reader.getColor("dpo_color", 0x77FFFF);
    setLineVisibility(0, reader.getFlag("dpo_visible", true));
    m_zeroLinePosition = static_cast<float>(reader.getDouble("dpo_zero_line_pos", 0.0));
    m_zeroLineWidth = reader.getWidth("dpo_zero_line_width");
    m_zeroLineColor = reader.getColor("dpo_zero_line_color", 0);
    m_zeroLineVisible = reader.getFlag("dpo_zero_line_visible", true);
    m_average.setup(AveragingKernel::SMA, m_averageCount, {.keepValues = false});
    recalculateAll();
}

int32_t InstrumentDataDPO::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const uint32_t b = base();
    const double* closes = CandleView(*m_chartData).columns.close;
    auto close = [closes](int32_t k) { return closes[k]; };
    constexpr auto sma = AveragingKernel::kSMA;
    auto average = m_average.cursor(sma, b, from, close);
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t p, auto compare, auto inner) {
            m_average.advance(sma, b, p, average, close, inner);
            // Without data or without an average the candle has no value (not a stand-in number).
            return writeSlot(m_values.at(b, p), closes[p] - average.value, compare);
        },
        [&](int32_t j) { return m_average.settledAfter(b, j); });
}

SeriesValue InstrumentDataDPO::value(int32_t, CandleId number) const {
    return storedValue(m_values, number);
}

void InstrumentDataDPO::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    InstrumentData::updateRange(first, last);
    foldValidValues(0, first, last);
    const double margin = (m_rangeMax - m_rangeMin) / 10.0;
    m_rangeMin = std::min(m_rangeMin, m_zeroLinePosition - margin);
    m_rangeMax = std::max(m_rangeMax, m_zeroLinePosition + margin);
}

} // namespace vizevod
