#pragma once

#include "app/chart/engine/Candle.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vizevod {

class IdStoreBase {
public:
    virtual ~IdStoreBase() = default;
    // Grows to hold capacity (a power of two) consecutive ids, keeping the values of the ids
    // [first, first + count).
    virtual void relayout(uint32_t capacity, CandleId first, int32_t count) = 0;
    virtual void release() = 0;
};

// A per-candle store of a series, keyed by candle id: the value of candle id lives in slot
// id mod capacity. Loading history in front or dropping the oldest candles moves nothing, so
// values cannot drift away from their candles. With Shift > 0 one slot serves 2^Shift consecutive
// ids (a state kept only now and then).
template <class T, int Shift = 0> class IdStore final : public IdStoreBase {
public:
    // base is the id of position 0 (as unsigned bits).
    T& at(uint32_t base, int32_t position) { return m_data[slot(base + static_cast<uint32_t>(position))]; }
    const T& at(uint32_t base, int32_t position) const {
        return m_data[slot(base + static_cast<uint32_t>(position))];
    }
    const T& byId(CandleId id) const { return m_data[slot(static_cast<uint32_t>(id))]; }

    // Calls f(from, to, slots) for the runs of positions in [from, to) whose slots lie side by
    // side, slots[0] belonging to the run's first position: a full calculation writes plain arrays.
    template <class F> void forRuns(uint32_t base, int32_t from, int32_t to, F&& f) {
        static_assert(Shift == 0);
        while (from < to) {
            const uint32_t first = (base + static_cast<uint32_t>(from)) & m_mask;
            const int32_t run =
                static_cast<int32_t>(std::min<int64_t>(to - from, int64_t{m_mask} + 1 - first));
            f(from, from + run, m_data.data() + first);
            from += run;
        }
    }

    // An unused store keeps no memory (a kernel kind that needs fewer stores).
    void setUsed(bool used) { m_used = used; }
    bool used() const { return m_used; }

    void relayout(uint32_t capacity, CandleId first, int32_t count) override {
        if (!m_used) {
            release();
            return;
        }
        // Two more slots than whole blocks: a run of ids need not start at a block boundary.
        capacity = Shift == 0 ? capacity : std::max<uint32_t>(2, capacity >> Shift) * 2;
        std::vector<T> data(capacity);
        const uint32_t mask = capacity - 1;
        if (!m_data.empty()) {
            for (int32_t k = 0; k < count; ++k) {
                const uint32_t key = (static_cast<uint32_t>(first) + static_cast<uint32_t>(k)) >> Shift;
                data[key & mask] = m_data[key & m_mask];
            }
        }
        m_data.swap(data);
        m_mask = mask;
    }
    void release() override {
        std::vector<T>().swap(m_data);
        m_mask = 0;
    }

private:
    size_t slot(uint32_t id) const { return (id >> Shift) & m_mask; }

    std::vector<T> m_data;
    uint32_t m_mask = 0;
    bool m_used = true;
};

} // namespace vizevod
