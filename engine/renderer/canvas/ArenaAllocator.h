#pragma once

#include "engine/renderer/canvas/Arena.h"

#include <cstddef>
#include <deque>
#include <limits>
#include <new>
#include <vector>

namespace F2::renderer::canvas {

// A standard allocator over an Arena, so that per-frame containers live in the frame's blocks. Deallocation
// does nothing: a container that grows abandons its old array until the arena is rewound. A request the
// arena cannot serve throws std::bad_alloc, which the geometry entry points catch and log.
template <typename T> class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(Arena& arena) noexcept
        : m_arena(&arena) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept
        : m_arena(&other.arena()) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        void* storage = m_arena->allocate(count * sizeof(T), alignof(T));
        if (!storage)
            throw std::bad_alloc();
        return static_cast<T*>(storage);
    }
    void deallocate(T*, std::size_t) noexcept {}

    Arena& arena() const noexcept { return *m_arena; }

    template <typename U> bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return m_arena == &other.arena();
    }

private:
    Arena* m_arena;
};

template <typename T> using ArenaVector = std::vector<T, ArenaAllocator<T>>;
template <typename T> using ArenaDeque = std::deque<T, ArenaAllocator<T>>;

} // namespace F2::renderer::canvas
