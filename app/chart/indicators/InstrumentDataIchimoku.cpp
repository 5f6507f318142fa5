#include "app/chart/indicators/InstrumentDataIchimoku.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>
#include <cstdlib>

namespace vizevod {

InstrumentDataIchimoku::InstrumentDataIchimoku(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    resizeLineVisibility(7);
    for (IchimokuLine& line : m_lines)
        addStore(line.values);
    InstrumentDataIchimoku::setSettings(settings);
}

void InstrumentDataIchimoku::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_tenkanPeriod = reader.getInt("ichimoku_tenkanSen_period", 9);
    m_senkouBPeriod = reader.getInt("ichimoku_senkouSpanB_period", 52);
    m_kijunPeriod = reader.getInt("ichimoku_kijunSen_period", 26);
    m_windows[0].setPeriod(m_tenkanPeriod);
    m_windows[1].setPeriod(m_kijunPeriod);
    m_windows[2].setPeriod(m_senkouBPeriod);
    const int32_t chikouOffset = reader.getInt("ichimoku_chikou_offset", 26);
    const int32_t senkouOffset = reader.getInt("ichimoku_senkou_offset", 26);
    const char* colorKeys[] = {"ichimoku_tenkanSen_color", "ichimoku_kijunSen_color",
                               "ichimoku_senkouSpanA_color", "ichimoku_senkouSpanB_color",
                               "ichimoku_chikouSpan_color"};
    const uint32_t colorDefaults[] = {0x2A2E9ACC, 0xFC2129CC, 0x68A269CC, 0xFD7274CC, 0x2E7C2FCC};
    const char* widthKeys[] = {"ichimoku_tenkanSen_width", "ichimoku_kijunSen_width",
                               "ichimoku_senkouSpanA_width", "ichimoku_senkouSpanB_width",
                               "ichimoku_chikouSpan_width"};
    const int32_t offsets[] = {0, 0, senkouOffset, senkouOffset, -chikouOffset};
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i].color = reader.getColor(colorKeys[i], colorDefaults[i]);
        // Widths are read as whole numbers.
        m_lines[i].width = static_cast<float>(std::max(1, reader.getInt(widthKeys[i], 1)));
        m_lines[i].offset = offsets[i];
    }
    setLineVisibility(0, reader.getFlag("ichimoku_tenkan_sen_visible", true));
    setLineVisibility(1, reader.getFlag("ichimoku_kijun_sen_visible", true));
    setLineVisibility(4, reader.getFlag("ichimoku_chikou_span_visible", true));
    setLineVisibility(2, reader.getFlag("ichimoku_senkou_span_a_visible", true));
    setLineVisibility(3, reader.getFlag("ichimoku_senkou_span_b_visible", true));
    setLineVisibility(5, reader.getFlag("ichimoku_cloud_span_a_visible", true));
    setLineVisibility(6, reader.getFlag("ichimoku_cloud_span_b_visible", true));
    m_cloudAColor = reader.getColor("ichimoku_cloud_span_a_color", 0x68A269CC);
    m_cloudBColor = reader.getColor("ichimoku_cloud_span_b_color", 0xFD7274CC);
    recalculateAll();
}

int32_t InstrumentDataIchimoku::lookback() const {
    return std::max({std::abs(m_tenkanPeriod), std::abs(m_kijunPeriod), std::abs(m_senkouBPeriod)});
}

uint32_t InstrumentDataIchimoku::cloudColor(int32_t line) const {
    return line == 2 ? m_cloudAColor : line == 3 ? m_cloudBColor : 0xFFFFFF00;
}

int32_t InstrumentDataIchimoku::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    std::array<WindowExtremes, 3>& windows = m_windows;
    for (WindowExtremes& window : windows)
        window.start(candles, from);
    // A window without a candle with data has no midpoint (not a stand-in from the value range).
    auto midpoint = [&](WindowExtremes& window, int32_t t) {
        if (!window.advance(candles, t))
            return std::numeric_limits<double>::quiet_NaN();
        double low = window.low();
        double high = window.high();
        if (nearlyEqual(low, high)) {
            low *= 0.95;
            high *= 1.05;
        }
        return (high + low) / 2.0;
    };
    return runPositions(from, dirtyEnd, full, [&](int32_t t, auto compare, auto) {
        const double tenkan = midpoint(windows[0], t);
        const double kijun = midpoint(windows[1], t);
        const double spanB = midpoint(windows[2], t);
        bool changed = writeSlot(m_lines[0].values.at(b, t), tenkan, compare);
        changed |= writeSlot(m_lines[1].values.at(b, t), kijun, compare);
        changed |= writeSlot(m_lines[2].values.at(b, t), (tenkan + kijun) / 2.0, compare);
        changed |= writeSlot(m_lines[3].values.at(b, t), spanB, compare);
        changed |= writeSlot(m_lines[4].values.at(b, t), candles.close(t), compare);
        return changed;
    });
}

SeriesValue InstrumentDataIchimoku::value(int32_t line, CandleId number) const {
    if (line < 0 || line >= 5)
        return {};
    return storedValue(m_lines[static_cast<size_t>(line)].values, number);
}

void InstrumentDataIchimoku::updateRange(CandleId first, CandleId last) {
    if (!m_chartData || m_chartData->size() == 0)
        return;
    InstrumentData::updateRange(first, last);
    const int64_t firstId = m_chartData->firstId();
    const int64_t begin = std::max<int64_t>(first, firstId) - firstId;
    const int64_t end = std::min<int64_t>(candleCount(), static_cast<int64_t>(last) - firstId + 1);
    for (const IchimokuLine& line : m_lines) {
        for (int64_t p = begin; p < end; ++p) {
            const double v = line.values.at(base(), static_cast<int32_t>(p));
            if (std::isfinite(v))
                foldRange(v);
        }
    }
}

} // namespace vizevod
