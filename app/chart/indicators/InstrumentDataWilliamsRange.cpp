#include "app/chart/indicators/InstrumentDataWilliamsRange.h"

#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>

namespace vizevod {

InstrumentDataWilliamsRange::InstrumentDataWilliamsRange(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    resizeLineVisibility(2);
    addStore(m_values);
    InstrumentDataWilliamsRange::setSettings(settings);
}

void InstrumentDataWilliamsRange::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("wir_period", 14);
    m_window.setPeriod(m_period);
    m_valueType = priceSourceOf(reader.getString("wir_value_type", "close"));
    m_color = reader.getColor("wir_color", 0x22C0FAFF);
    m_rangeColor = reader.getColor("wir_range_color", 0x22C0FA33);
    setColors(reader.getColor("wir_overbought_color", 0xFF00FF),
              reader.getColor("wir_oversold_color", 0xFF0000FF));
    setLineVisibility(0, reader.getFlag("wir_visible", true));
    setLineVisibility(1, reader.getFlag("wir_range_visible", true));
    setVisibility(reader.getFlag("wir_overbought_visible", true),
                  reader.getFlag("wir_oversold_visible", true));
    m_width = reader.getWidth("wir_width");
    setWidths(static_cast<float>(reader.getDouble("wir_overbought_width", 1.0)),
              static_cast<float>(reader.getDouble("wir_oversold_width", 1.0)));
    setLevels(reader.getInt("wir_overbought", -20), reader.getInt("wir_oversold", -80));
    recalculateAll();
}

int32_t InstrumentDataWilliamsRange::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    WindowExtremes& window = m_window;
    window.start(candles, from);
    double previous = from > 0 ? m_values.at(b, from - 1) : 0.0;
    return runPositions(from, dirtyEnd, full, [&](int32_t v, auto compare, auto inner) {
        const bool any = window.advance(candles, v);
        double result = std::numeric_limits<double>::quiet_NaN();
        if (candles.has(v) && (inner || static_cast<int64_t>(v) - m_period + 1 >= 0) && any &&
            !window.hasGap(v)) {
            const double high = window.high();
            const double range = high - window.low();
            if (nearlyZero(range))
                result = v > 0 ? previous : 0.0;
            else
                result = (high - candles.close(v)) / range * -100.0;
        }
        previous = result;
        return writeSlot(m_values.at(b, v), result, compare);
    });
}

SeriesValue InstrumentDataWilliamsRange::value(int32_t line, CandleId number) const {
    return line == 0 ? storedValue(m_values, number) : SeriesValue{};
}

void InstrumentDataWilliamsRange::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    m_rangeMin = -100.0;
    m_rangeMax = 0.0;
}

void InstrumentDataWilliamsRange::levels(std::vector<double>& out) const {
    out.push_back(oversold());
    out.push_back(overbought());
}

} // namespace vizevod
