#include "engine/ui/markup/SmallArena.h"

namespace F2 {

SmallArena::~SmallArena() {
    release();
}

void* SmallArena::allocate(std::size_t size) {
    size = (size + 7) & ~std::size_t(7);
    while (std::size_t(m_capacity - m_used) < size) {
        const std::size_t blockSize = size > minimumHeapBlock ? size : minimumHeapBlock;
        m_current = m_overflow.add(blockSize);
        m_used = 0;
        m_capacity = static_cast<std::int32_t>(blockSize);
    }
    void* result = m_current + m_used;
    m_used += static_cast<std::int32_t>(size);
    return result;
}

void SmallArena::release() {
    m_overflow.freeAll();
    m_current = m_inline;
    m_used = 0;
    m_capacity = inlineCapacity;
}

} // namespace F2
