#include "engine/renderer/text/KerningCache.h"

namespace F2 {
namespace {

constexpr std::size_t kFirstSlots = 256;

std::uint64_t pairOf(std::uint32_t left, std::uint32_t right) {
    return (static_cast<std::uint64_t>(left) << 32) | right;
}

} // namespace

KerningCache::Table* KerningCache::table(std::uint32_t pixelSize) {
    if (m_last < m_tables.size() && m_tables[m_last].pixelSize == pixelSize)
        return &m_tables[m_last];
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (m_tables[i].pixelSize == pixelSize) {
            m_last = i;
            return &m_tables[i];
        }
    return nullptr;
}

KerningCache::Entry& KerningCache::slotOf(Table& table, std::uint64_t pair) {
    const std::size_t mask = table.slots.size() - 1;
    std::size_t i = static_cast<std::size_t>((pair * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (table.slots[i].pair != 0 && table.slots[i].pair != pair)
        i = (i + 1) & mask;
    return table.slots[i];
}

const float* KerningCache::find(std::uint32_t pixelSize, std::uint32_t left, std::uint32_t right,
                                std::uint32_t revision) {
    Table* t = table(pixelSize);
    if (!t)
        return nullptr;
    const Entry& entry = slotOf(*t, pairOf(left, right));
    return entry.pair != 0 && entry.revision == revision ? &entry.value : nullptr;
}

void KerningCache::store(std::uint32_t pixelSize, std::uint32_t left, std::uint32_t right,
                         std::uint32_t revision, float value) {
    Table* t = table(pixelSize);
    if (!t) {
        m_tables.push_back(Table{pixelSize, 0, std::vector<Entry>(kFirstSlots)});
        m_last = m_tables.size() - 1;
        t = &m_tables.back();
    }
    const std::uint64_t pair = pairOf(left, right);
    Entry* entry = &slotOf(*t, pair);
    if (entry->pair == 0) {
        if (t->used >= kMaxPairs) {
            t->slots.assign(kFirstSlots, Entry{});
            t->used = 0;
        } else if (2 * (t->used + 1) > t->slots.size()) {
            std::vector<Entry> old(t->slots.size() * 2);
            old.swap(t->slots);
            for (const Entry& moved : old)
                if (moved.pair != 0)
                    slotOf(*t, moved.pair) = moved;
        }
        entry = &slotOf(*t, pair);
        ++t->used;
    }
    *entry = Entry{pair, revision, value};
}

} // namespace F2
