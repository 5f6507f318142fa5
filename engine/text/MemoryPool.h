#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace F2 {

// Arena for parsers that build many small objects and drop them all at once. Chunks come from 4 KB
// blocks and carry their size, so they can grow in place when they are already large enough; small
// items come from an inline area first. Nothing is reclaimed before reset() or destruction;
// allocation failure throws std::bad_alloc like operator new.
class MemoryPool {
public:
    static constexpr std::size_t blockSize = 4096;
    static constexpr std::size_t inlineSize = 232;

    MemoryPool() = default;
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Chunk allocator.
    void* allocate(std::size_t size);
    void free(void* pointer);
    void* reallocate(void* pointer, std::size_t size);
    std::size_t liveAllocations() const { return m_live; }

    // Small items, freed only with the pool.
    void* allocateSmall(std::size_t size);

    template <typename T, typename... Args> T* make(Args&&... args) {
        return new (allocateSmall(sizeof(T))) T(std::forward<Args>(args)...);
    }
    // NUL-terminated copy of `length` bytes.
    char* copyText(const char* text, std::size_t length);

    void reset();

private:
    struct Block {
        Block* next;
        std::size_t size;
        std::size_t used;
    };
    static constexpr std::size_t roundUp(std::size_t size) { return (size + 7) & ~std::size_t(7); }
    void* take(Block*& head, std::size_t size, std::size_t minimumBlock);

    Block* m_chunks = nullptr;
    Block* m_small = nullptr;
    std::size_t m_inlineUsed = 0;
    std::size_t m_live = 0;
    alignas(std::max_align_t) unsigned char m_inline[inlineSize];
};

} // namespace F2
