#include "app/chart/indicators/InstrumentDataBB.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"
#include "app/chart/indicators/WindowExtremes.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

InstrumentDataBB::InstrumentDataBB(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    m_average.attach(*this);
    addStore(m_squares);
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
    m_average.setup(AveragingKernel::SMA, m_period);
    recalculateAll();
}

int32_t InstrumentDataBB::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    return withCandles(*m_chartData, [&](const auto& candles) {
        const uint32_t b = base();
        const int32_t period = m_average.period();
        auto close = [&](int32_t k) { return candles.priceOrNan(k, SourceClose); };
        // Whether every close of the window is the same, found exactly from the closes themselves.
        using Closes = ClosesOf<std::decay_t<decltype(candles)>>;
        const Closes closes{&candles};
        WindowExtremes<Closes> closeRange(period);
        closeRange.start(closes, from);
        auto averageCursor = m_average.cursor(base(), from);
        return runPositions(from, dirtyEnd, full, [&](int32_t j, bool compare) {
            bool changed = m_average.step(b, j, averageCursor, close, compare);
            const bool flat = closeRange.advance(closes, j) &&
                              closes.high(closeRange.highPosition()) == closes.low(closeRange.lowPosition());
            const double ref = m_average.reference(b, j);
            double squares = 0.0;
            if (m_average.isRestart(b, j)) {
                for (int64_t k = std::max<int64_t>(0, static_cast<int64_t>(j) - period + 1); k <= j; ++k) {
                    const double x = close(static_cast<int32_t>(k));
                    if (!std::isnan(x))
                        squares += (x - ref) * (x - ref);
                }
            } else {
                squares = m_squares.at(b, j - 1);
                const double x = close(j);
                if (!std::isnan(x))
                    squares += (x - ref) * (x - ref);
                if (j >= period) {
                    const double old = close(j - period);
                    if (!std::isnan(old))
                        squares -= (old - ref) * (old - ref);
                }
            }
            changed |= writeSlot(m_squares.at(b, j), squares, compare);
            // sum (x - m)^2 over the window, from the sums of y = x - ref, with d = m - ref.
            const double count = m_average.count(b, j);
            const double d = m_average.value(b, j) - ref;
            double deviation = 0.0;
            if (count > 0) {
                const double sum = m_average.sum(b, j);
                const double spread = squares - 2.0 * d * sum + count * d * d;
                deviation = std::sqrt(std::max(spread, 0.0) / count);
                if (std::isnan(spread))
                    deviation = spread;
                else if (flat)
                    deviation = 0.0; // the sums leave rounding that the square root would blow up
            }
            changed |= writeSlot(m_deviations.at(b, j), deviation, compare);
            return changed;
        });
    });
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
