#include "app/chart/indicators/InstrumentDataFractal.h"

#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

namespace vizevod {

InstrumentDataFractal::InstrumentDataFractal(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    addStore(m_codes);
    InstrumentDataFractal::setSettings(settings);
}

void InstrumentDataFractal::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("frac_period", 5);
    m_upColor = reader.getColor("frac_colorup", 0xFF00FF);
    m_downColor = reader.getColor("frac_colordown", 0xFF0000FF);
    recalculateAll();
}

int32_t InstrumentDataFractal::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const int32_t n = candleCount();
    const int32_t h = half();
    const CandleView candles(*m_chartData);
    return runPositions(from, dirtyEnd, full, [&](int32_t i, auto compare, auto) {
        double code = -1.0;
        // A placeholder is no price: it neither forms a fractal nor confirms one beside it.
        if (candles.has(i) && i >= h && i < n - h) {
            const double high = candles.high(i);
            const double low = candles.low(i);
            bool up = true;
            bool down = true;
            for (int32_t k = i - h; k <= i + h && (up || down); ++k) {
                if (k == i)
                    continue;
                if (!candles.has(k)) {
                    up = down = false;
                    break;
                }
                up = up && high > candles.high(k);
                down = down && low < candles.low(k);
            }
            code = up && down ? 2.0 : up ? 1.0 : down ? 0.0 : -1.0;
        }
        return writeSlot(m_codes.at(base(), i), code, compare);
    });
}

SeriesValue InstrumentDataFractal::value(int32_t line, CandleId number) const {
    const int32_t position = line == 0 ? storedPosition(number) : -1;
    if (position < 0)
        return {};
    return {m_codes.at(base(), position), true};
}

} // namespace vizevod
