#include "engine/ui/markup/SmallArena.h"

#include <new>

namespace F2 {

SmallArena::~SmallArena() {
    release();
}

void* SmallArena::allocate(std::size_t size) {
    size = (size + 7) & ~std::size_t(7);
    while (std::size_t(m_capacity - m_used) < size) {
        const std::size_t blockSize = size > minimumHeapBlock ? size : minimumHeapBlock;
        auto* block = static_cast<unsigned char*>(::operator new(blockSize, std::align_val_t(8)));
        m_overflow = new Overflow{block, m_overflow};
        m_current = block;
        m_used = 0;
        m_capacity = static_cast<std::int32_t>(blockSize);
    }
    void* result = m_current + m_used;
    m_used += static_cast<std::int32_t>(size);
    return result;
}

void SmallArena::release() {
    while (m_overflow) {
        Overflow* next = m_overflow->next;
        ::operator delete(m_overflow->block, std::align_val_t(8));
        delete m_overflow;
        m_overflow = next;
    }
    m_current = m_inline;
    m_used = 0;
    m_capacity = inlineCapacity;
}

} // namespace F2
