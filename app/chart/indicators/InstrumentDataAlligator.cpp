#include "app/chart/indicators/InstrumentDataAlligator.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>

namespace vizevod {

InstrumentDataAlligator::InstrumentDataAlligator(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    for (AveragingKernel& average : m_averages)
        average.attach(*this);
    InstrumentDataAlligator::setSettings(settings);
}

void InstrumentDataAlligator::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_periods = {reader.getInt("count1", 13), reader.getInt("count2", 8), reader.getInt("count3", 5)};
    m_offsets = {reader.getInt("offset1", 8), reader.getInt("offset2", 5), reader.getInt("offset3", 3)};
    m_colors = {reader.getColor("color1", 0), reader.getColor("color2", 0), reader.getColor("color3", 0)};
    m_widths = {reader.getWidth("all_jaws_width"), reader.getWidth("all_theeth_width"),
                reader.getWidth("all_lips_width")};
    for (size_t line = 0; line < 3; ++line)
        m_averages[line].setup(AveragingKernel::SSMA, m_periods[line]);
    recalculateAll();
}

int32_t InstrumentDataAlligator::lookback() const {
    return *std::max_element(m_periods.begin(), m_periods.end());
}

int32_t InstrumentDataAlligator::backwardReach() const {
    return std::max({m_averages[0].reach(), m_averages[1].reach(), m_averages[2].reach()});
}

int32_t InstrumentDataAlligator::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const uint32_t b = base();
    const double* closes = CandleView(*m_chartData).columns.close;
    auto close = [closes](int32_t k) { return closes[k]; };
    std::array<AveragingKernel::Cursor, 3> cursors;
    for (size_t line = 0; line < 3; ++line)
        cursors[line] = m_averages[line].cursor(AveragingKernel::kSSMA, b, from, close);
    return runPositions(from, dirtyEnd, full, [&](int32_t j, auto compare, auto inner) {
        bool changed = false;
        for (size_t line = 0; line < 3; ++line)
            changed |=
                m_averages[line].step(AveragingKernel::kSSMA, b, j, cursors[line], close, compare, inner);
        return changed;
    });
}

SeriesValue InstrumentDataAlligator::value(int32_t line, CandleId number) const {
    if (line < 0 || line >= 3)
        return {};
    const int32_t position = storedPosition(number);
    if (position < 0 || position <= m_offsets[static_cast<size_t>(line)])
        return {};
    return storedValue(m_averages[static_cast<size_t>(line)].values(), number);
}

void InstrumentDataAlligator::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    for (int64_t k = first; k <= last; ++k) {
        for (size_t line = 0; line < 3; ++line) {
            const int32_t position = storedPosition(static_cast<CandleId>(k - m_offsets[line]));
            if (position < 0)
                continue;
            const double v = m_averages[line].value(base(), position);
            if (v > 0)
                foldRange(v);
        }
    }
}

} // namespace vizevod
