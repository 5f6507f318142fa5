#pragma once

#include <cstddef>
#include <cstdint>

namespace F2 {

class MonotonicArena;

// Counts live allocations and serves them from a MonotonicArena made on the first allocation. Freeing only
// counts; the memory comes back when destroy() (or the destructor) drops the arena. Containers use it
// through ArenaStlAllocator, so that an ordered set built for one operation costs at most one heap block
// for typical sizes and is dropped in one step.
class ArenaNodeAllocator {
public:
    ArenaNodeAllocator() = default;
    ~ArenaNodeAllocator();
    ArenaNodeAllocator(const ArenaNodeAllocator&) = delete;
    ArenaNodeAllocator& operator=(const ArenaNodeAllocator&) = delete;

    void* allocate(std::size_t size);
    // A null pointer counts nothing.
    void deallocate(void* pointer);
    void* reallocate(void* pointer, std::size_t size);
    // Releases and frees the arena; allocating afterwards makes a new one.
    void destroy();

    std::int32_t liveCount() const { return m_live; }
    MonotonicArena* arena() const { return m_arena; }

private:
    std::int32_t m_live = 0;
    MonotonicArena* m_arena = nullptr;
};

// Standard-library allocator over an ArenaNodeAllocator; copies share the node allocator, which must
// outlive the container.
template <typename T> class ArenaStlAllocator {
public:
    using value_type = T;

    explicit ArenaStlAllocator(ArenaNodeAllocator& nodes) noexcept
        : m_nodes(&nodes) {}
    template <typename U>
    ArenaStlAllocator(const ArenaStlAllocator<U>& other) noexcept
        : m_nodes(other.nodes()) {}

    T* allocate(std::size_t count) { return static_cast<T*>(m_nodes->allocate(count * sizeof(T))); }
    void deallocate(T* pointer, std::size_t) noexcept { m_nodes->deallocate(pointer); }

    ArenaNodeAllocator* nodes() const noexcept { return m_nodes; }
    template <typename U> bool operator==(const ArenaStlAllocator<U>& other) const noexcept {
        return m_nodes == other.nodes();
    }

private:
    ArenaNodeAllocator* m_nodes;
};

} // namespace F2
