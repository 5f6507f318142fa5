#pragma once

#include "app/chart/engine/Candle.h"

#include <cstdint>

namespace vizevod {

class ChartData;
class ICandleCustomization;

// A place in a candle store: an entry, or end (ring index -1, after the newest entry).
class CandleIterator {
public:
    CandleIterator() = default;
    CandleIterator(const ChartData* data, int32_t ringIndex, bool found);

    int32_t ringIndex() const { return m_ringIndex; }
    bool isEnd() const { return m_ringIndex < 0; }
    bool found() const { return m_found; }
    // The entry; the empty candle at end.
    const Candle& candle() const { return m_candle ? *m_candle : emptyCandle(); }
    const ICandleCustomization* customization() const { return m_customization; }
    // Logical position, 0 for the oldest entry; the store's count at end.
    int32_t position() const;

    // Moves by n entries: past the newest gives end, before the oldest stays at the oldest,
    // back from end starts at the newest.
    CandleIterator& advance(int32_t n);
    // Whether this lies after other in chart order; end lies after every entry.
    bool liesAfter(const CandleIterator& other) const { return position() > other.position(); }
    bool operator==(const CandleIterator& other) const {
        return m_data == other.m_data && m_ringIndex == other.m_ringIndex;
    }

private:
    void moveToPosition(int32_t position);

    const ChartData* m_data = nullptr;
    int32_t m_ringIndex = -1;
    const Candle* m_candle = nullptr;
    const ICandleCustomization* m_customization = nullptr;
    bool m_found = false;
};

// A stored candle with the reading the chart shows it through.
struct CustomizableCandle {
    const Candle* candle = nullptr;
    const ICandleCustomization* customization = nullptr;
};

} // namespace vizevod
