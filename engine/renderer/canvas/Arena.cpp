#include "engine/renderer/canvas/Arena.h"

#include <cstdint>

namespace F2::renderer::canvas {

Arena::Arena() {
    m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
}

void* Arena::allocate(std::size_t size, std::size_t alignment) {
    if (alignment == 0)
        alignment = 1;
    if (size > blockSize || alignment > blockSize - size)
        return nullptr;
    for (;;) {
        const auto base = reinterpret_cast<std::uintptr_t>(m_blocks[m_block].get());
        const std::uintptr_t start = (base + m_fill + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
        const std::size_t offset = start - base;
        if (offset <= blockSize && size <= blockSize - offset) {
            m_fill = offset + size;
            return reinterpret_cast<void*>(start);
        }
        ++m_block;
        m_fill = 0;
        if (m_block == m_blocks.size())
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
    }
}

void Arena::rewind() {
    m_block = 0;
    m_fill = 0;
}

} // namespace F2::renderer::canvas
