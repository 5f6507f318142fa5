#include "app/chart/indicators/InstrumentDataCCI.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

InstrumentDataCCI::InstrumentDataCCI(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    addStore(m_average);
    addStore(m_typical);
    addStore(m_meanDeviation);
    addStore(m_values);
    InstrumentDataCCI::setSettings(settings);
}

void InstrumentDataCCI::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("cci_period", 14);
    const int32_t overbought = reader.getInt("cci_overbought", 100);
    setLevels(overbought, -overbought);
    m_color = reader.getColor("cci_color", 0xAAFFFF);
    setColors(reader.getColor("cci_overbought_color", 0xFF00FF),
              reader.getColor("cci_oversold_color", 0xFF0000FF));
    m_width = reader.getWidth("cci_width");
    setWidths(static_cast<float>(reader.getDouble("cci_overbought_width", 1.0)),
              static_cast<float>(reader.getDouble("cci_oversold_width", 1.0)));
    recalculateAll();
}

int32_t InstrumentDataCCI::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    return withCandles(*m_chartData, [&](const auto& candles) {
        const uint32_t b = base();
        const int32_t period = m_period;
        auto typical = [&](int32_t k) {
            return candles.has(k) ? (candles.high(k) + candles.low(k) + candles.close(k)) / 3.0
                                  : std::numeric_limits<double>::quiet_NaN();
        };
        return runPositions(from, dirtyEnd, full, [&](int32_t j, bool compare) {
            const double tp = typical(j);
            bool changed = writeSlot(m_typical.at(b, j), tp, compare);
            double a = std::numeric_limits<double>::quiet_NaN();
            if (!std::isnan(tp)) {
                double total = 0.0;
                double count = 0.0;
                for (int64_t k = std::max<int64_t>(static_cast<int64_t>(j) - std::max(period, 1) + 1, 0);
                     k <= j; ++k) {
                    const double item = m_typical.at(b, static_cast<int32_t>(k));
                    if (!std::isnan(item)) {
                        total += item;
                        count += 1.0;
                    }
                }
                a = total / count;
            }
            changed |= writeSlot(m_average.at(b, j), a, compare);
            double sum = 0.0;
            if (std::isfinite(a)) {
                for (int64_t k = std::max<int64_t>(static_cast<int64_t>(j) - period + 1, 0); k <= j; ++k) {
                    const double item = m_typical.at(b, static_cast<int32_t>(k));
                    if (!std::isnan(item))
                        sum += std::fabs(item - a);
                }
            }
            const double deviation = sum / period;
            changed |= writeSlot(m_meanDeviation.at(b, j), deviation, compare);
            double v = 0.0;
            if (!nearlyZero(deviation) && !std::isnan(tp) && std::isfinite(a))
                v = (tp - a) / (deviation * 0.015);
            changed |= writeSlot(m_values.at(b, j), v, compare);
            return changed;
        });
    });
}

SeriesValue InstrumentDataCCI::value(int32_t, CandleId number) const {
    const int32_t position = storedPosition(number);
    if (position < 0)
        return {};
    return {m_values.at(base(), position), true};
}

void InstrumentDataCCI::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    InstrumentData::updateRange(first, last);
    foldValidValues(0, first, last);
    m_rangeMin = std::min(m_rangeMin, static_cast<double>(oversold()));
    m_rangeMax = std::max(m_rangeMax, static_cast<double>(overbought()));
}

void InstrumentDataCCI::levels(std::vector<double>& out) const {
    out.push_back(overbought());
    out.push_back(oversold());
}

} // namespace vizevod
