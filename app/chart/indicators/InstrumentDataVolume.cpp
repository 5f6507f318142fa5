#include "app/chart/indicators/InstrumentDataVolume.h"

#include "app/chart/engine/ChartData.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

InstrumentDataVolume::InstrumentDataVolume(ChartData* chartData, const std::string& settings)
    : InstrumentData(chartData, settings) {}

SeriesValue InstrumentDataVolume::value(int32_t line, CandleId number) const {
    if (line != 0 || !m_chartData)
        return {0.0, false};
    const CandleIterator it = m_chartData->findById(number);
    if (it.isEnd() || it.candle().id != number)
        return {0.0, false};
    return {it.candle().volume, it.candle().valid()};
}

void InstrumentDataVolume::updateRange(CandleId first, CandleId last) {
    if (!m_chartData)
        return;
    const int32_t from =
        m_chartData->findById(static_cast<CandleId>(std::max<int64_t>(first - 1LL, INT32_MIN + 1)))
            .position();
    const int32_t to =
        m_chartData->findById(static_cast<CandleId>(std::min<int64_t>(last + 1LL, INT32_MAX))).position();
    if (to - from < 1)
        return;
    m_rangeMin = 0.0;
    m_rangeMax = 0.0;
    for (int32_t k = from; k < to; ++k) {
        const Candle& candle = m_chartData->at(k);
        if (candle.valid())
            m_rangeMax = std::max(m_rangeMax, std::fabs(candle.volume));
    }
}

} // namespace vizevod
