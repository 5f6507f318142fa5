#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace F2::renderer::canvas {

// The canvas's per-frame bump allocator over blocks of blockSize bytes. Storage is never freed one by
// one: it stays valid until rewind(), which returns to the first block in constant time and keeps every
// block for the next frame. Main thread only, like the canvas.
class Arena {
public:
    static constexpr std::size_t blockSize = 4 * 1024 * 1024;

    Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Uninitialised storage of `size` bytes aligned to `alignment` (a power of two), or null when size plus
    // alignment exceeds blockSize.
    void* allocate(std::size_t size, std::size_t alignment);
    // Constructs a T in the arena (alignment at least 8), or null when the arena refuses; its destructor is
    // never run by the arena.
    template <class T, class... Args> T* make(Args&&... args) {
        void* place = allocate(sizeof(T), alignof(T) < 8 ? 8 : alignof(T));
        return place ? new (place) T(std::forward<Args>(args)...) : nullptr;
    }
    void rewind();

    std::size_t blockCount() const { return m_blocks.size(); }

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_block = 0;
    std::size_t m_fill = 0;
};

} // namespace F2::renderer::canvas
