#include "app/chart/indicators/InstrumentDataStochastic.h"

#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>
#include <limits>
#include <string>

namespace vizevod {

InstrumentDataStochastic::InstrumentDataStochastic(ChartData* chartData, const std::string& settings)
    : InstrumentDataStochastic(chartData, settings, false) {
    InstrumentDataStochastic::setSettings(settings);
}

InstrumentDataStochastic::InstrumentDataStochastic(ChartData* chartData, const std::string& settings, bool)
    : InstrumentData(chartData, settings) {
    m_averageD.attach(*this);
    m_averageK.attach(*this);
    addStore(m_raw);
}

void InstrumentDataStochastic::readStochasticSettings(const std::string& settings, const char* prefix) {
    const SeriesSettings reader(settings);
    auto key = [&](const char* name) { return std::string(prefix) + name; };
    m_periodK = reader.getInt(key("period_dK").c_str(), 13);
    m_smoothing = reader.getInt(key("smooth").c_str(), 3);
    m_periodD = reader.getInt(key("period_dD").c_str(), 3);
    m_colors = {reader.getColor(key("dK_color").c_str(), 0x22C0FAFF),
                reader.getColor(key("dD_color").c_str(), 0x66FFFF)};
    setColors(reader.getColor(key("overbought_color").c_str(), 0xFF00FF),
              reader.getColor(key("oversold_color").c_str(), 0xFF0000FF));
    m_widths = {reader.getWidth(key("dK_width").c_str()), reader.getWidth(key("dD_width").c_str())};
    setWidths(static_cast<float>(reader.getDouble(key("overbought_width").c_str(), 1.0)),
              static_cast<float>(reader.getDouble(key("oversold_width").c_str(), 1.0)));
    setLevels(reader.getInt(key("overbought").c_str(), 80), reader.getInt(key("oversold").c_str(), 20));
    m_window.setPeriod(m_periodK);
    m_averageK.setup(AveragingKernel::SMA, m_smoothing);
    m_averageD.setup(AveragingKernel::SMA, m_periodD);
}

void InstrumentDataStochastic::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    readStochasticSettings(settings, "sto_");
    recalculateAll();
}

int32_t InstrumentDataStochastic::backwardReach() const {
    return std::max(m_periodK, 1) + m_averageK.reach() + m_averageD.reach();
}

int32_t InstrumentDataStochastic::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    WindowExtremes& window = m_window;
    window.start(candles, from);
    auto raw = [&](int32_t k) { return m_raw.at(b, k); };
    auto slow = [&](int32_t k) {
        const double v = m_averageK.value(b, k);
        return candles.has(k) && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    };
    constexpr auto sma = AveragingKernel::kSMA;
    auto averageK = m_averageK.cursor(sma, b, from, raw);
    auto averageD = m_averageD.cursor(sma, b, from, slow);
    return runPositions(
        from, dirtyEnd, full,
        [&](int32_t o, auto compare, auto inner) {
            const bool any = window.advance(candles, o);
            double r = std::numeric_limits<double>::quiet_NaN();
            if (candles.has(o)) {
                r = 0.0;
                if ((inner || static_cast<int64_t>(o) - m_periodK + 1 >= 0) && any && !window.hasGap(o)) {
                    const double high = window.high();
                    const double low = window.low();
                    if (!nearlyZero(high - low))
                        r = (candles.close(o) - low) / (high - low) * 100.0;
                }
            }
            bool changed = writeSlot(m_raw.at(b, o), r, compare);
            changed |= m_averageK.step(sma, b, o, averageK, raw, compare, inner);
            changed |= m_averageD.step(sma, b, o, averageD, slow, compare, inner);
            return changed;
        },
        [&](int32_t j) { return m_averageK.settledAfter(b, j) && m_averageD.settledAfter(b, j); });
}

SeriesValue InstrumentDataStochastic::averageAt(const AveragingKernel& average, CandleId number) const {
    return storedValue(average.values(), number);
}

SeriesValue InstrumentDataStochastic::value(int32_t line, CandleId number) const {
    if (line == 0)
        return averageAt(m_averageK, number);
    if (line == 1)
        return averageAt(m_averageD, number);
    return {};
}

uint32_t InstrumentDataStochastic::lineColor(int32_t line) const {
    return line >= 0 && line < 2 ? m_colors[static_cast<size_t>(line)] : 0;
}

float InstrumentDataStochastic::lineWidth(int32_t line) const {
    return line >= 0 && line < 2 ? m_widths[static_cast<size_t>(line)] : 0.0f;
}

void InstrumentDataStochastic::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    m_rangeMin = 0.0;
    m_rangeMax = 100.0;
}

void InstrumentDataStochastic::levels(std::vector<double>& out) const {
    if (overboughtVisible())
        out.push_back(overbought());
    if (oversoldVisible())
        out.push_back(oversold());
}

InstrumentDataKDJ::InstrumentDataKDJ(ChartData* chartData, const std::string& settings)
    : InstrumentDataStochastic(chartData, settings, true) {
    resizeLineVisibility(3);
    InstrumentDataKDJ::setSettings(settings);
}

void InstrumentDataKDJ::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    readStochasticSettings(settings, "kdj_");
    const SeriesSettings reader(settings);
    setLineVisibility(0, reader.getFlag("kdj_dK_visible", true));
    setLineVisibility(1, reader.getFlag("kdj_dD_visible", true));
    setLineVisibility(2, reader.getFlag("kdj_J_visible", true));
    m_jColor = reader.getColor("kdj_J_color", 0x22AAFF);
    m_jWidth = reader.getWidth("kdj_J_width");
    setVisibility(reader.getFlag("kdj_overbought_visible", true),
                  reader.getFlag("kdj_oversold_visible", true));
    recalculateAll();
}

SeriesValue InstrumentDataKDJ::value(int32_t line, CandleId number) const {
    if (line != 2)
        return InstrumentDataStochastic::value(line, number);
    const int32_t position = storedPosition(number);
    if (position < 0)
        return {};
    const double k = m_averageK.value(base(), position);
    const double d = m_averageD.value(base(), position);
    return {std::isfinite(k) && std::isfinite(d) ? 3.0 * k - 2.0 * d : 0.0, true};
}

uint32_t InstrumentDataKDJ::lineColor(int32_t line) const {
    return line == 2 ? m_jColor : InstrumentDataStochastic::lineColor(line);
}

float InstrumentDataKDJ::lineWidth(int32_t line) const {
    return line == 2 ? m_jWidth : InstrumentDataStochastic::lineWidth(line);
}

void InstrumentDataKDJ::updateRange(CandleId first, CandleId last) {
    InstrumentDataStochastic::updateRange(first, last);
    foldValidValues(2, first, last);
    m_rangeMin = m_rangeMin < 0 ? -25.0 : 0.0;
    m_rangeMax = m_rangeMax > 100 ? 125.0 : 100.0;
    m_rangeMin = std::min(m_rangeMin, std::min(overbought(), oversold()) - 25.0);
    m_rangeMax = std::max(m_rangeMax, std::max(overbought(), oversold()) + 25.0);
}

} // namespace vizevod
