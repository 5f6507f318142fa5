#pragma once

#include <cstdint>
#include <vector>

namespace F2 {

// A font's kerning answers per pixel size and pair of codes. Each answer carries the hint-delta revision of
// the face it was worked out under; after the face's deltas change it no longer counts. A size's table is
// dropped and begun again once it holds kMaxPairs answers, so a font that meets many pairs stays bounded.
class KerningCache {
public:
    static constexpr std::size_t kMaxPairs = 1 << 13;

    // The answer for the pair at that size and revision, or null.
    const float* find(std::uint32_t pixelSize, std::uint32_t left, std::uint32_t right,
                      std::uint32_t revision);
    // Neither code may be 0.
    void store(std::uint32_t pixelSize, std::uint32_t left, std::uint32_t right, std::uint32_t revision,
               float value);
    void clear() { m_tables.clear(); }

private:
    struct Entry {
        std::uint64_t pair = 0; // 0: an empty slot
        std::uint32_t revision = 0;
        float value = 0.0f;
    };
    struct Table {
        std::uint32_t pixelSize = 0;
        std::size_t used = 0;
        std::vector<Entry> slots; // a power of two long, never more than half full
    };

    Table* table(std::uint32_t pixelSize);
    static Entry& slotOf(Table& table, std::uint64_t pair);

    std::vector<Table> m_tables;
    std::size_t m_last = 0;
};

} // namespace F2
