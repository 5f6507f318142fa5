#include "app/chart/indicators/InstrumentDataBelkhayateTiming.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>
#include <utility>

namespace vizevod {

InstrumentDataBelkhayateTiming::InstrumentDataBelkhayateTiming(ChartData* chartData,
                                                               const std::string& settings)
    : InstrumentData(chartData, settings) {
    resizeLineVisibility(7);
    m_highAverage.attach(*this);
    m_lowAverage.attach(*this);
    for (IdStore<double>* store : {&m_unevenCount, &m_open, &m_max, &m_min, &m_close})
        addStore(*store);
    InstrumentDataBelkhayateTiming::setSettings(settings);
}

void InstrumentDataBelkhayateTiming::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("bt_timing_period", 34);
    m_range1 = static_cast<float>(reader.getDouble("bt_range1", 0.0));
    m_range2 = static_cast<float>(reader.getDouble("bt_range2", 0.0));
    if (m_range1 > m_range2)
        std::swap(m_range1, m_range2);
    m_displayType = reader.getInt("bt_type", 0);
    const bool lineVisible = reader.getFlag("bt_line_visible", true);
    for (size_t line = 0; line < 4; ++line)
        setLineVisibility(line, lineVisible);
    setLineVisibility(5, reader.getFlag("bt_range_line_visibility", true));
    setLineVisibility(4, reader.getFlag("bt_zero_line_visible", true));
    setLineVisibility(6, reader.getFlag("bt_range_visible", true));
    m_color = reader.getColor("bt_line_color", 0x22C0FAFF);
    m_rangeLineColor = reader.getColor("bt_range_line_color", 0x22C0FAFF);
    m_zeroLineColor = reader.getColor("bt_zero_line_color", 0x22C0FAFF);
    m_range1Color = reader.getColor("bt_range1_color", 0x22C0FAFF);
    m_range2Color = reader.getColor("bt_range2_color", 0x22C0FAFF);
    m_width = reader.getWidth("bt_line_width");
    m_rangeLineWidth = reader.getWidth("bt_range_line_width");
    m_zeroLineWidth = reader.getWidth("bt_zero_line_width");
    m_highAverage.setup(AveragingKernel::SMA, m_period, {.keepValues = false});
    m_lowAverage.setup(AveragingKernel::SMA, m_period, {.keepValues = false});
    recalculateAll();
}

int32_t InstrumentDataBelkhayateTiming::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    auto high = [&](int32_t k) { return candles.high(k); };
    auto low = [&](int32_t k) { return candles.low(k); };
    constexpr auto sma = AveragingKernel::kSMA;
    auto highAverage = m_highAverage.cursor(sma, b, from, high);
    auto lowAverage = m_lowAverage.cursor(sma, b, from, low);
    const int32_t period = m_highAverage.period();
    auto uneven = [&](int32_t k) { return candles.has(k) && candles.high(k) > candles.low(k) ? 1.0 : 0.0; };
    // The number of candles of the window whose max and min differ.
    double unevenCount = from > 0 ? m_unevenCount.at(b, from - 1) : 0.0;
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t p, auto compare, auto inner) {
            m_highAverage.advance(sma, b, p, highAverage, high, inner);
            m_lowAverage.advance(sma, b, p, lowAverage, low, inner);
            const double upper = highAverage.value;
            const double lower = lowAverage.value;
            const double band = upper - lower;
            unevenCount =
                uneven(p) + (p > 0 ? unevenCount - (inner || p >= period ? uneven(p - period) : 0.0) : 0.0);
            bool changed = writeSlot(m_unevenCount.at(b, p), unevenCount, compare);
            double open = std::numeric_limits<double>::quiet_NaN();
            double max = open;
            double min = open;
            double close = open;
            if (candles.has(p) && std::isfinite(upper) && std::isfinite(lower) && unevenCount > 0 &&
                !nearlyZero(band)) {
                const double middle = (upper + lower) * 0.5;
                min = (candles.low(p) - middle) / band;
                max = (candles.high(p) - middle) / band;
                open = (candles.open(p) - middle) / band;
                close = (candles.close(p) - middle) / band;
            }
            changed |= writeSlot(m_open.at(b, p), open, compare);
            changed |= writeSlot(m_max.at(b, p), max, compare);
            changed |= writeSlot(m_min.at(b, p), min, compare);
            changed |= writeSlot(m_close.at(b, p), close, compare);
            return changed;
        },
        [&](int32_t j) { return m_highAverage.settledAfter(b, j) && m_lowAverage.settledAfter(b, j); });
}

SeriesValue InstrumentDataBelkhayateTiming::value(int32_t line, CandleId number) const {
    if (line < 0 || line > 3)
        return {};
    const IdStore<double>* stores[] = {&m_close, &m_open, &m_min, &m_max};
    return storedValue(*stores[line], number);
}

Candle InstrumentDataBelkhayateTiming::timingCandleAt(CandleId number) const {
    const int32_t position = storedPosition(number);
    Candle empty;
    empty.id = kNoCandleId;
    if (position < 0 || !std::isfinite(m_close.at(base(), position)))
        return empty;
    Candle candle = m_chartData->at(static_cast<int32_t>(number - m_chartData->firstId()));
    candle.open = m_open.at(base(), position);
    candle.max = m_max.at(base(), position);
    candle.min = m_min.at(base(), position);
    candle.close = m_close.at(base(), position);
    candle.id = number;
    return candle;
}

uint32_t InstrumentDataBelkhayateTiming::lineColor(int32_t line) const {
    return line == 4 ? m_zeroLineColor : line == 5 ? m_rangeLineColor : m_color;
}

float InstrumentDataBelkhayateTiming::lineWidth(int32_t line) const {
    return line == 4 ? m_zeroLineWidth : line == 5 ? m_rangeLineWidth : m_width;
}

void InstrumentDataBelkhayateTiming::levels(std::vector<double>& out) const {
    const double r1 = range1();
    const double r2 = range2();
    out.reserve(out.size() + 5);
    out.insert(out.end(), {-r1, -r2, 0.0, r2, r1});
}

void InstrumentDataBelkhayateTiming::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    InstrumentData::updateRange(first, last);
    for (int64_t k = first; k <= last; ++k) {
        const int32_t position = storedPosition(static_cast<CandleId>(k));
        if (position < 0 || !std::isfinite(m_close.at(base(), position)))
            continue;
        m_rangeMin = std::min(m_rangeMin, m_min.at(base(), position));
        m_rangeMax = std::max(m_rangeMax, m_max.at(base(), position));
    }
    m_rangeMin = std::min({m_rangeMin, -m_range2, -8.0}) - 3.2;
    m_rangeMax = std::max({m_rangeMax, m_range2, 8.0}) + 3.2;
}

} // namespace vizevod
