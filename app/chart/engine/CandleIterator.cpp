#include "app/chart/engine/CandleIterator.h"

#include "app/chart/engine/ChartData.h"

namespace vizevod {

CandleIterator::CandleIterator(const ChartData* data, int32_t ringIndex, bool found)
    : m_data(data)
    , m_ringIndex(ringIndex)
    , m_customization(data ? data->customization() : nullptr)
    , m_found(found) {
    if (m_data && m_ringIndex >= 0)
        m_candle = m_data->ring() + m_ringIndex;
}

int32_t CandleIterator::position() const {
    if (!m_data)
        return 0;
    if (m_ringIndex < 0)
        return m_data->size();
    int32_t position = m_ringIndex - m_data->head();
    return position < 0 ? position + ChartData::kCapacity : position;
}

void CandleIterator::moveToPosition(int32_t position) {
    m_found = false;
    if (!m_data || position >= m_data->size() || m_data->size() == 0) {
        m_ringIndex = -1;
        m_candle = nullptr;
        return;
    }
    if (position < 0)
        position = 0;
    m_ringIndex = m_data->ringIndexOf(position);
    m_candle = m_data->ring() + m_ringIndex;
}

CandleIterator& CandleIterator::advance(int32_t n) {
    if (m_ringIndex < 0 && n >= 0)
        return *this;
    moveToPosition(position() + n);
    return *this;
}

} // namespace vizevod
