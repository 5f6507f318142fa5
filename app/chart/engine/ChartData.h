#pragma once

#include "app/chart/engine/Candle.h"
#include "app/chart/engine/CandleIterator.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vizevod {

class ChartDataListener;
class ICandleCustomization;

// The prices of a store's candles as it shows them (plain or Heikin-Ashi), one array per field,
// for loops over many candles: element p belongs to logical position p. A price is not-a-number
// and the valid flag 0 where the entry holds no candle.
struct CandleColumns {
    const double* open = nullptr;
    const double* close = nullptr;
    const double* low = nullptr;
    const double* high = nullptr;
    const uint8_t* valid = nullptr;
};

// The candles of one ticker and candle size in a fixed ring ordered by id. Holes in the id
// sequence hold placeholders, both ends always hold real candles. Written on the main thread;
// script workers read it under the spin lock. Listeners are always called outside the lock.
class ChartData : public std::enable_shared_from_this<ChartData> {
public:
    static constexpr int32_t kCapacity = 50000;
    using Range = std::pair<int32_t, int32_t>; // (from, count) in logical positions

    ChartData(ChartDataListener* listener, int64_t tickerId, CandleSize size);
    ChartData(int64_t tickerId, CandleSize size);
    virtual ~ChartData();
    ChartData(const ChartData&) = delete;
    ChartData& operator=(const ChartData&) = delete;

    // Locked merge, then onChanged to every listener when something changed. Called by the
    // owner of an open batch it merges into the batch instead (the batch holds the lock).
    Range addCandle(const Candle& candle);
    // The merge alone: no lock, no notification; for the owner of an open batch.
    Range mergeCandle(const Candle& candle);
    // Takes the lock until endBatch, which tells the listeners the whole changed range once.
    void beginBatch();
    void endBatch();
    void beginUpdate() { beginBatch(); }
    void endUpdate() { endBatch(); }
    // Empties the store (no lock) and calls onCleared on every listener.
    void clear();
    // Clears the valid flag of the entry for id; placeholders left at either end are removed.
    void invalidate(CandleId id);

    int32_t size() const { return m_count; }
    bool empty() const;
    int64_t tickerId() const { return m_tickerId; }
    CandleSize candleSize() const { return m_candleSize; }

    CandleIterator begin() const;
    CandleIterator end() const { return CandleIterator(this, -1, false); }
    CandleIterator first() const;
    CandleIterator last() const;
    CandleIterator firstCandle() const { return first(); }
    CandleIterator lastCandle() const { return last(); }
    CandleIterator findById(CandleId id) const;
    // The entry for id with its prices as the customization shows them; the empty candle if none.
    Candle customizedCandle(CandleId id) const;
    CandleIterator findByTime(VozClock t) const;
    CandleIterator findPreviousByTime(VozClock t) const;
    CandleIterator findNearest(VozClock t) const;
    bool hasCoverage(CandleId fromId, CandleId toId, float percent) const;

    const ICandleCustomization* customization() const { return m_customization; }
    bool heikinAshi() const;
    // Switches the Heikin-Ashi reading; true when the mode changed.
    bool setHeikinAshi(bool on);
    void addListener(ChartDataListener* listener);
    void removeListener(ChartDataListener* listener);
    const std::vector<ChartDataListener*>& listeners() const { return m_listeners; }

    // Unlocked raw access for the main thread and for readers that hold the lock.
    const Candle* ring() const { return m_ring.get(); }
    int32_t head() const { return m_head; }
    int32_t ringIndexOf(int32_t position) const {
        int32_t index = m_head + position;
        return index >= kCapacity ? index - kCapacity : index;
    }
    const Candle& at(int32_t position) const { return m_ring[static_cast<size_t>(ringIndexOf(position))]; }
    // The shown prices by position, for the main thread; built on first use and kept in step with
    // every change of the entries from then on. Valid until the store next changes.
    CandleColumns columns();

    // Id of the oldest entry; kNoCandleId when empty.
    CandleId firstId() const { return m_count ? at(0).id : kNoCandleId; }
    CandleId lastId() const { return m_count ? at(m_count - 1).id : kNoCandleId; }

private:
    friend class HeikinAshiCalculator;
    enum Column { OpenColumn, CloseColumn, LowColumn, HighColumn, ColumnCount };
    Candle& entry(int32_t position) { return m_ring[static_cast<size_t>(ringIndexOf(position))]; }

    // Writes the entry at a ring index and its shown prices.
    void put(int32_t ringIndex, const Candle& candle);
    void setHeikinAshiOpen(int32_t position, double haOpen);
    // Brings the shown prices of the entry at a ring index in line with it.
    void refreshColumns(int32_t ringIndex);
    void refreshAllColumns();

    void lock() const;
    void unlock() const;
    void notifyChanged(int32_t from, int32_t count);
    void pushFront(const Candle& candle);
    void pushBack(const Candle& candle);
    void resetTo(const Candle& candle);
    void noteBatch(CandleId firstChanged, CandleId lastChanged);
    CandleIterator iteratorAt(int32_t position, bool found) const;
    // The first valid entry, oldest first, whose end is at or after t; -1 when none.
    int32_t firstEndingAtOrAfter(VozClock t, bool nearestRule) const;

    const ICandleCustomization* m_customization;
    std::unique_ptr<Candle[]> m_ring;
    // The shown prices and valid flags in ring order, each array twice over (ring index i at i and
    // i + kCapacity), so that the positions of a wrapped ring still lie side by side.
    std::unique_ptr<double[]> m_columns;
    std::unique_ptr<uint8_t[]> m_validColumn;
    int32_t m_head = 0;
    int32_t m_count = 0;
    // The open batch keeps the ids it changed, so prepends and dropped entries cannot shift it.
    struct Batch {
        bool active = false;
        bool any = false;
        CandleId firstId = 0;
        CandleId lastId = 0;
    } m_batch;
    std::vector<ChartDataListener*> m_listeners;
    int64_t m_tickerId;
    CandleSize m_candleSize;
    mutable std::atomic<int32_t> m_lock{0};
};

} // namespace vizevod
