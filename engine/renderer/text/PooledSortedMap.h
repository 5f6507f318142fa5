#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace F2 {

// A map from a 32-bit key to values that never move once stored, so callers may keep pointers to them until
// the map is cleared. Values live in chained blocks of BlockSize; lookups halve a key-sorted index that grows
// by IndexGrowth entries at a time. Nothing is removed except by clear(), which resets every value.
template <class Value, std::size_t BlockSize, std::size_t IndexGrowth> class PooledSortedMap {
public:
    PooledSortedMap() = default;
    PooledSortedMap(const PooledSortedMap&) = delete;
    PooledSortedMap& operator=(const PooledSortedMap&) = delete;

    // The first value stored under the key (the latest insertion among equal keys), or null.
    Value* find(std::uint32_t key) const {
        const auto it = lowerBound(key);
        return it != m_index.end() && it->first == key ? it->second : nullptr;
    }

    // A fresh value under the key, placed before any earlier value of the same key.
    Value& insert(std::uint32_t key) {
        Value* slot = freeSlot();
        if (m_index.size() == m_index.capacity())
            m_index.reserve(m_index.size() + IndexGrowth);
        m_index.insert(lowerBound(key), {key, slot});
        return *slot;
    }

    Value& findOrInsert(std::uint32_t key) {
        if (Value* found = find(key))
            return *found;
        return insert(key);
    }

    std::size_t size() const { return m_index.size(); }

    // Every block's count goes back to 0 and its values to their empty state; the index is freed.
    void clear() {
        for (Block* block = m_first.get(); block; block = block->next.get()) {
            for (std::size_t i = 0; i < block->used; ++i)
                resetValue(block->values[i]);
            block->used = 0;
        }
        std::vector<std::pair<std::uint32_t, Value*>>().swap(m_index);
    }

    template <class Visit> void forEach(Visit&& visit) const {
        for (const auto& [key, value] : m_index)
            visit(key, *value);
    }

private:
    struct Block {
        std::array<Value, BlockSize> values{};
        std::size_t used = 0;
        std::unique_ptr<Block> next;
    };

    template <class T> static auto resetValue(T& value) -> decltype(value.clear(), void()) { value.clear(); }
    template <class T, class... Ignored> static void resetValue(T& value, Ignored...) { value = T{}; }

    auto lowerBound(std::uint32_t key) const {
        return std::lower_bound(
            m_index.begin(), m_index.end(), key,
            [](const std::pair<std::uint32_t, Value*>& entry, std::uint32_t k) { return entry.first < k; });
    }

    Value* freeSlot() {
        std::unique_ptr<Block>* link = &m_first;
        while (*link && (*link)->used == BlockSize)
            link = &(*link)->next;
        if (!*link)
            *link = std::make_unique<Block>();
        Block& block = **link;
        return &block.values[block.used++];
    }

    std::unique_ptr<Block> m_first;
    std::vector<std::pair<std::uint32_t, Value*>> m_index;
};

} // namespace F2
