#include "app/chart/indicators/InstrumentDataCCI.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vizevod {

InstrumentDataCCI::InstrumentDataCCI(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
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
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    const int32_t period = m_period;
    const int32_t window = std::max(period, 1);
    auto typical = [&](int32_t k) {
        return candles.has(k) ? (candles.high(k) + candles.low(k) + candles.close(k)) / 3.0
                              : std::numeric_limits<double>::quiet_NaN();
    };
    // The typical prices from the window before from on, side by side for the sums below.
    const int32_t start = std::max(0, from - window + 1);
    m_typical.resize(static_cast<size_t>(candleCount() - start));
    double* tp = m_typical.data();
    for (int32_t k = start; k < from; ++k)
        tp[k - start] = typical(k);
    return runPositions(from, dirtyEnd, full, [&](int32_t j, auto compare, auto) {
        const double t = typical(j);
        tp[j - start] = t;
        double a = std::numeric_limits<double>::quiet_NaN();
        if (!std::isnan(t)) {
            double total = 0.0;
            double count = 0.0;
            for (int32_t k = std::max(j - window + 1, 0); k <= j; ++k) {
                const double item = tp[k - start];
                if (!std::isnan(item)) {
                    total += item;
                    count += 1.0;
                }
            }
            a = total / count;
        }
        double sum = 0.0;
        if (std::isfinite(a)) {
            for (int32_t k = std::max(j - period + 1, 0); k <= j; ++k) {
                const double item = tp[k - start];
                if (!std::isnan(item))
                    sum += std::fabs(item - a);
            }
        }
        const double deviation = sum / period;
        double v = 0.0;
        if (!nearlyZero(deviation) && !std::isnan(t) && std::isfinite(a))
            v = (t - a) / (deviation * 0.015);
        return writeSlot(m_values.at(b, j), v, compare);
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
