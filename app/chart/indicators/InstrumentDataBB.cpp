#include "app/chart/indicators/InstrumentDataBB.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/EvenWindow.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vizevod {

InstrumentDataBB::InstrumentDataBB(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_average.attach(*this);
    addStore(m_deviations);
    InstrumentDataBB::setSettings(settings);
}

void InstrumentDataBB::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("count", 20);
    m_deviationCoeff = reader.getDouble("deviationCoeff", 2.0);
    m_colors = {reader.getColor("color1", 0), reader.getColor("color2", 0), reader.getColor("color3", 0)};
    m_widths = {reader.getWidth("bb_top_width"), reader.getWidth("bb_middle_width"),
                reader.getWidth("bb_bottom_width")};
    m_average.setup(AveragingKernel::SMAVariance, m_period);
    recalculateAll();
}

int32_t InstrumentDataBB::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const uint32_t b = base();
    const double* closes = CandleView(*m_chartData).columns.close;
    auto close = [closes](int32_t k) { return closes[k]; };
    EvenWindow even(closes, from, m_average.period());
    constexpr auto sma = AveragingKernel::kSMAVariance;
    auto average = m_average.cursor(sma, b, from, close);
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t j, auto compare, auto inner) {
            const bool flat = even.advance(j, closes[j]);
            bool changed = m_average.step(sma, b, j, average, close, compare, inner);
            // The population variance from the sums of y = x - ref: mean(y^2) - mean(y)^2. An even
            // window keeps rounding that the square root would blow up. (Without a candle in the
            // window the middle line has no value, and this none either.)
            const double mean = average.sum * average.scale;
            const double deviation =
                flat ? 0.0 : squareRoot(branchFreeMax(average.squares * average.scale - mean * mean, 0.0));
            changed |= writeSlot(m_deviations.at(b, j), deviation, compare);
            return changed;
        },
        [&](int32_t j) { return m_average.settledAfter(b, j); });
}

SeriesValue InstrumentDataBB::value(int32_t line, CandleId number) const {
    if (line < 0 || line >= 3)
        return {};
    const int32_t position = storedPosition(number);
    if (position < 0)
        return {};
    const double middle = m_average.value(base(), position);
    if (!std::isfinite(middle))
        return {};
    const double d = m_deviations.at(base(), position) * m_deviationCoeff;
    const double v = line == 0 ? middle + d : line == 1 ? middle : middle - d;
    return {v, std::isfinite(v)};
}

void InstrumentDataBB::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    for (int64_t k = first; k < last && k - first < candleCount(); ++k) {
        const SeriesValue lower = value(2, static_cast<CandleId>(k));
        if (lower.valid && lower.value > 0)
            m_rangeMin = std::min(m_rangeMin, lower.value);
        const SeriesValue upper = value(0, static_cast<CandleId>(k));
        if (upper.valid && upper.value > 0)
            m_rangeMax = std::max(m_rangeMax, upper.value);
    }
}

} // namespace vizevod
