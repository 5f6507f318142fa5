#pragma once

#include "engine/ui/markup/ArenaNodeAllocator.h"
#include "engine/ui/markup/SmallArena.h"

#include <cstddef>
#include <new>
#include <utility>

namespace F2 {

// The memory of one parse (and of a parsed document's texts): counted pieces from 4 KB arena blocks for
// what may grow, small uncounted pieces for the rest, all dropped together by tearDown() or the
// destructor.
class ParseArena {
public:
    ParseArena() = default;
    ~ParseArena() { tearDown(); }
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    void* allocate(std::size_t size) { return m_nodes.allocate(size); }
    // Only counts: the memory stays until tearDown().
    void release(void* piece) { m_nodes.deallocate(piece); }
    void* reallocate(void* piece, std::size_t size) { return m_nodes.reallocate(piece, size); }
    void* allocateSmall(std::size_t size) { return m_small.allocate(size); }

    template <typename T, typename... Args> T* make(Args&&... args) {
        return new (allocateSmall(sizeof(T))) T(std::forward<Args>(args)...);
    }
    // NUL-terminated copy of `length` bytes; null for an empty text.
    char* copyText(const char* text, std::size_t length);

    void tearDown() {
        m_nodes.destroy();
        m_small.release();
    }
    std::int32_t liveCount() const { return m_nodes.liveCount(); }

private:
    ArenaNodeAllocator m_nodes;
    SmallArena m_small;
};

} // namespace F2
