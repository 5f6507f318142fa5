#pragma once

#include "engine/ui/markup/ArenaBlocks.h"

#include <cstddef>
#include <cstdint>

namespace F2 {

// Bump arena whose first block lives inside its owner (usually a stack frame), for small pieces that all
// go together: no size words, no frees, release() drops every heap block. Pieces are 8-byte aligned.
class SmallArena {
public:
    static constexpr std::int32_t inlineCapacity = 232;
    static constexpr std::int32_t minimumHeapBlock = 248;

    SmallArena() = default;
    ~SmallArena();
    SmallArena(const SmallArena&) = delete;
    SmallArena& operator=(const SmallArena&) = delete;

    void* allocate(std::size_t size);
    void release();

    std::int32_t used() const { return m_used; }
    std::int32_t capacity() const { return m_capacity; }
    bool onInlineBlock() const { return m_current == m_inline; }

private:
    alignas(8) unsigned char m_inline[inlineCapacity];
    unsigned char* m_current = m_inline;
    std::int32_t m_used = 0;
    std::int32_t m_capacity = inlineCapacity;
    ArenaBlocks m_overflow;
};

} // namespace F2
