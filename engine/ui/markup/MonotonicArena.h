#pragma once

#include "engine/ui/markup/ArenaBlocks.h"

#include <cstddef>
#include <cstdint>

namespace F2 {

// Bump arena for short-lived work: allocation moves a pointer, nothing is freed before release(), and
// release() frees every heap block at once. The first block lives inside the object. Each allocation
// carries a 4-byte size word in front of it so that reallocate() can reuse an allocation that is already
// large enough. Payloads are 8-byte aligned (the size word sits in the four bytes before each payload).
// One thread only.
class MonotonicArena {
public:
    static constexpr std::int32_t inlineCapacity = 4088;
    static constexpr std::int32_t minimumHeapBlock = 4096;
    // Where the first size word of a block sits.
    static constexpr std::int32_t firstOffset = 4;

    MonotonicArena() = default;
    ~MonotonicArena();
    MonotonicArena(const MonotonicArena&) = delete;
    MonotonicArena& operator=(const MonotonicArena&) = delete;

    void* allocate(std::size_t size);
    // Null allocates; an allocation whose payload already holds `size` bytes is returned as it is;
    // otherwise a new allocation receives the old payload.
    void* reallocate(void* pointer, std::size_t size);
    // Frees every heap block; the next allocation starts again at the inline block.
    void release();

    // Bytes taken from the current block, and its size (for tests and diagnostics).
    std::int32_t used() const { return m_used; }
    std::int32_t capacity() const { return m_capacity; }
    bool onInlineBlock() const { return m_current == m_inline; }
    std::size_t heapBlockCount() const { return m_overflow.count(); }

private:
    static std::size_t payloadSize(const void* pointer);

    alignas(8) unsigned char m_inline[inlineCapacity];
    unsigned char* m_current = m_inline;
    std::int32_t m_used = firstOffset;
    std::int32_t m_capacity = inlineCapacity;
    ArenaBlocks m_overflow;
};

} // namespace F2
