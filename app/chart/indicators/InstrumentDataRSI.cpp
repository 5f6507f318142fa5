#include "app/chart/indicators/InstrumentDataRSI.h"

#include "app/chart/indicators/BranchFree.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <cmath>

namespace vizevod {

namespace {
// Changes below this share of the price count as none. An absolute threshold would swallow
// every change of an asset priced below about 0.001 and leave its RSI at 100.
constexpr double kRelativeThreshold = 1e-9;
} // namespace

InstrumentDataRSI::InstrumentDataRSI(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {
    addStore(m_values);
    addStore(m_gains);
    addStore(m_losses);
    InstrumentDataRSI::setSettings(settings);
}

void InstrumentDataRSI::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    m_period = reader.getInt("count", 14);
    m_color = reader.getColor("color", 0);
    m_width = reader.getWidth("rsi_width");
    setColors(reader.getColor("topColor", 0xFF00FF), reader.getColor("bottomColor", 0xFF0000FF));
    setLevels(reader.getInt("topPercent", 70), reader.getInt("bottomPercent", 30));
    setWidths(std::trunc(static_cast<float>(reader.getDouble("rsi_overbought_width", 1.0))),
              std::trunc(static_cast<float>(reader.getDouble("rsi_oversold_width", 1.0))));
    recalculateAll();
}

int32_t InstrumentDataRSI::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const CandleView candles(*m_chartData);
    const uint32_t b = base();
    const double alpha = 2.0 / (m_period + 1.0);
    // The smoothed pair of the position before, carried along rather than read back.
    double previousGain = from > 0 ? m_gains.at(b, from - 1) : 0.0;
    double previousLoss = from > 0 ? m_losses.at(b, from - 1) : 0.0;
    return runPositions(from, dirtyEnd, full, [&](int32_t j, auto compare, auto) {
        double current = 0.0;
        double previous = 0.0;
        if (candles.has(j)) {
            current = candles.close(j);
            previous = j == 0 || !candles.has(j - 1) ? current : candles.close(j - 1);
        }
        const double scale = branchFreeMax(std::fabs(current), std::fabs(previous));
        // current > previous ? current - previous : 0, and so on, without a branch.
        double gain = branchFreeMax(0.0, current - previous);
        double loss = branchFreeMax(0.0, previous - current);
        if (std::fabs(current - previous) < kRelativeThreshold * scale)
            gain = loss = 0.0;
        if (j > 0) {
            gain = alpha * gain + (1.0 - alpha) * previousGain;
            loss = alpha * loss + (1.0 - alpha) * previousLoss;
        }
        previousGain = gain;
        previousLoss = loss;
        const double v = gain + loss > kRelativeThreshold * scale ? 100.0 * gain / (gain + loss) : 100.0;
        bool changed = writeSlot(m_gains.at(b, j), gain, compare);
        changed |= writeSlot(m_losses.at(b, j), loss, compare);
        changed |= writeSlot(m_values.at(b, j), v, compare);
        return changed;
    });
}

SeriesValue InstrumentDataRSI::value(int32_t line, CandleId number) const {
    const int32_t position = line == 0 ? storedPosition(number) : -1;
    if (position < 0)
        return {};
    return {m_values.at(base(), position), true};
}

void InstrumentDataRSI::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    m_rangeMin = 0.0;
    m_rangeMax = 100.0;
}

void InstrumentDataRSI::levels(std::vector<double>& out) const {
    out.push_back(overbought());
    out.push_back(oversold());
}

} // namespace vizevod
