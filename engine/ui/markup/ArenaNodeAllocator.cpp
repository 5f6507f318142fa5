#include "engine/ui/markup/ArenaNodeAllocator.h"

#include "engine/ui/markup/MonotonicArena.h"

namespace F2 {

ArenaNodeAllocator::~ArenaNodeAllocator() {
    destroy();
}

void* ArenaNodeAllocator::allocate(std::size_t size) {
    if (!m_arena)
        m_arena = new MonotonicArena;
    ++m_live;
    return m_arena->allocate(size);
}

void ArenaNodeAllocator::deallocate(void* pointer) {
    if (pointer)
        --m_live;
}

void* ArenaNodeAllocator::reallocate(void* pointer, std::size_t size) {
    if (!pointer)
        return allocate(size);
    return m_arena->reallocate(pointer, size);
}

void ArenaNodeAllocator::destroy() {
    delete m_arena;
    m_arena = nullptr;
    m_live = 0;
}

} // namespace F2
