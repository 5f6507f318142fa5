#include "app/chart/indicators/InstrumentDataATR.h"

#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

namespace vizevod {

InstrumentDataATR::InstrumentDataATR(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_average.attach(*this);
    InstrumentDataATR::setSettings(settings);
}

void InstrumentDataATR::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("atr_period", 14);
    m_width = reader.getWidth("atr_width");
    m_color = reader.getColor("atr_color", 0xAAFFFF);
    m_average.setup(AveragingKernel::SSMA, m_period);
    recalculateAll();
}

int32_t InstrumentDataATR::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    const TrueRanges trueRangeAt{candles};
    constexpr auto ssma = AveragingKernel::kSSMA;
    auto averageCursor = m_average.cursor(ssma, b, from, trueRangeAt);
    return runPositions(from, dirtyEnd, full, [&](int32_t j, auto compare, auto inner) {
        return m_average.step(ssma, b, j, averageCursor, trueRangeAt, compare, inner);
    });
}

SeriesValue InstrumentDataATR::value(int32_t, CandleId number) const {
    return storedValue(m_average.values(), number);
}

void InstrumentDataATR::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    foldValidValues(0, first, last);
}

} // namespace vizevod
