#include "app/chart/indicators/InstrumentDataCCI.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/EvenWindow.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vizevod {

InstrumentDataCCI::InstrumentDataCCI(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_average.attach(*this);
    addStore(m_values);
    InstrumentDataCCI::setSettings(settings);
}

void InstrumentDataCCI::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("cci_period", 14);
    m_average.setup(AveragingKernel::SMA, std::max(m_period, 1), {.keepValues = false});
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

namespace {

// The sum of |item - center| over a window of typical prices, in four interleaved parts so that
// the additions overlap; not-a-number items are left out when the window may hold some. Whatever
// the window, the same items go to the same parts in the same order, so full calculations and
// updates agree to the bit.
template <bool MayMiss> struct MeanDeviation {
    static void add(double& part, double item, double center) {
        if (!MayMiss || !std::isnan(item))
            part += std::fabs(item - center);
    }

    static double sum(const double* items, int32_t count, double center) {
        double p0 = 0.0;
        double p1 = 0.0;
        double p2 = 0.0;
        double p3 = 0.0;
        int32_t k = 0;
        for (; k + 4 <= count; k += 4) {
            add(p0, items[k], center);
            add(p1, items[k + 1], center);
            add(p2, items[k + 2], center);
            add(p3, items[k + 3], center);
        }
        if (k < count)
            add(p0, items[k], center);
        if (k + 1 < count)
            add(p1, items[k + 1], center);
        if (k + 2 < count)
            add(p2, items[k + 2], center);
        return (p0 + p1) + (p2 + p3);
    }
};

} // namespace

int32_t InstrumentDataCCI::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    const int32_t period = m_period;
    const int32_t window = m_average.period();
    const double inversePeriod = 1.0 / period;
    auto typical = [&](int32_t k) { return (candles.high(k) + candles.low(k) + candles.close(k)) / 3.0; };
    // The typical prices by position, from the window before from on, side by side for the sums
    // of the mean deviation.
    m_typical.resize(static_cast<size_t>(candleCount()));
    double* tp = m_typical.data();
    for (int32_t k = std::max(0, from - window); k < from; ++k)
        tp[k] = typical(k);
    auto storedTypical = [tp](int32_t k) { return tp[k]; };
    EvenWindow even(tp, from, window);
    constexpr auto sma = AveragingKernel::kSMA;
    auto average = m_average.cursor(sma, b, from, typical);
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t j, auto compare, auto inner) {
            const double t = typical(j);
            tp[j] = t;
            const bool flat = even.advance(j, t);
            m_average.advance(sma, b, j, average, storedTypical, inner);
            const double a = average.value;
            double sum = 0.0;
            if (std::isfinite(a)) {
                const int32_t lo = std::max(j - period + 1, 0);
                sum = average.count == window ? MeanDeviation<false>::sum(tp + lo, j - lo + 1, a)
                                              : MeanDeviation<true>::sum(tp + lo, j - lo + 1, a);
            }
            const double deviation = sum * inversePeriod;
            double v = 0.0;
            if (!flat && !nearlyZero(deviation) && std::isfinite(a))
                v = (t - a) / (deviation * 0.015);
            return writeSlot(m_values.at(b, j), v, compare);
        },
        [&](int32_t j) { return m_average.settledAfter(b, j); });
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
