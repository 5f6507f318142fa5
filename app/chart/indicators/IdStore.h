#pragma once

#include "app/chart/engine/Candle.h"

#include <cstdint>
#include <vector>

namespace vizevod {

class IdStoreBase {
public:
    virtual ~IdStoreBase() = default;
    // Grows to capacity (a power of two), keeping the values of the ids [first, first + count).
    virtual void relayout(uint32_t capacity, CandleId first, int32_t count) = 0;
    virtual void release() = 0;
};

// A per-candle store of a series, keyed by candle id: the value of candle id lives in slot
// id mod capacity. Loading history in front or dropping the oldest candles moves nothing, so
// values cannot drift away from their candles.
template <class T> class IdStore final : public IdStoreBase {
public:
    // base is the id of position 0 (as unsigned bits).
    T& at(uint32_t base, int32_t position) {
        return m_data[(base + static_cast<uint32_t>(position)) & m_mask];
    }
    const T& at(uint32_t base, int32_t position) const {
        return m_data[(base + static_cast<uint32_t>(position)) & m_mask];
    }
    const T& byId(CandleId id) const { return m_data[static_cast<uint32_t>(id) & m_mask]; }

    // An unused store keeps no memory (a kernel kind that needs fewer stores).
    void setUsed(bool used) { m_used = used; }

    void relayout(uint32_t capacity, CandleId first, int32_t count) override {
        if (!m_used) {
            release();
            return;
        }
        std::vector<T> data(capacity);
        const uint32_t mask = capacity - 1;
        if (!m_data.empty()) {
            for (int32_t k = 0; k < count; ++k) {
                const uint32_t id = static_cast<uint32_t>(first) + static_cast<uint32_t>(k);
                data[id & mask] = m_data[id & m_mask];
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
    std::vector<T> m_data;
    uint32_t m_mask = 0;
    bool m_used = true;
};

} // namespace vizevod
