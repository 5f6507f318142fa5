#include "engine/ui/markup/MonotonicArena.h"

#include <cstring>

namespace F2 {

namespace {

constexpr std::size_t sizeWord = 4;

// Every allocation takes a multiple of 8 bytes and the first size word sits at offset 4 of its block
// (MonotonicArena::firstOffset), so each payload starts on an 8-byte boundary.
constexpr std::size_t roundToEight(std::size_t size) {
    return (size + 7) & ~std::size_t(7);
}

} // namespace

MonotonicArena::~MonotonicArena() {
    release();
}

std::size_t MonotonicArena::payloadSize(const void* pointer) {
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const unsigned char*>(pointer) - sizeWord, sizeWord);
    return word - sizeWord;
}

void* MonotonicArena::allocate(std::size_t size) {
    const std::size_t need = roundToEight(size + sizeWord);
    while (std::size_t(m_capacity - m_used) < need) {
        const std::size_t blockSize = need + sizeWord > minimumHeapBlock ? need + sizeWord : minimumHeapBlock;
        m_current = m_overflow.add(blockSize);
        m_used = firstOffset;
        m_capacity = static_cast<std::int32_t>(blockSize);
    }
    const auto word = static_cast<std::uint32_t>(need);
    std::memcpy(m_current + m_used, &word, sizeWord);
    void* result = m_current + m_used + sizeWord;
    m_used += static_cast<std::int32_t>(need);
    return result;
}

void* MonotonicArena::reallocate(void* pointer, std::size_t size) {
    if (!pointer)
        return allocate(size);
    const std::size_t old = payloadSize(pointer);
    if (old >= size)
        return pointer;
    void* grown = allocate(size);
    std::memcpy(grown, pointer, old);
    return grown;
}

void MonotonicArena::release() {
    m_overflow.freeAll();
    m_current = m_inline;
    m_used = firstOffset;
    m_capacity = inlineCapacity;
}

} // namespace F2
