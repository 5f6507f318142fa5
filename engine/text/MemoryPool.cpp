#include "engine/text/MemoryPool.h"

#include <cstdlib>
#include <cstring>

namespace F2 {

namespace {

// Each chunk starts with its usable length so that reallocate can grow in place.
constexpr std::size_t chunkHeader = sizeof(std::max_align_t);

} // namespace

MemoryPool::~MemoryPool() {
    reset();
}

void* MemoryPool::take(Block*& head, std::size_t size, std::size_t minimumBlock) {
    const std::size_t header = roundUp(sizeof(Block));
    if (!head || head->size - head->used < size) {
        const std::size_t capacity = size > minimumBlock ? size : minimumBlock;
        auto* block = static_cast<Block*>(std::malloc(header + capacity));
        if (!block)
            throw std::bad_alloc();
        block->next = head;
        block->size = capacity;
        block->used = 0;
        head = block;
    }
    void* result = reinterpret_cast<unsigned char*>(head) + header + head->used;
    head->used += size;
    return result;
}

void* MemoryPool::allocate(std::size_t size) {
    size = roundUp(size);
    auto* chunk = static_cast<unsigned char*>(take(m_chunks, size + chunkHeader, blockSize));
    std::memcpy(chunk, &size, sizeof(size));
    ++m_live;
    return chunk + chunkHeader;
}

void MemoryPool::free(void* pointer) {
    if (pointer && m_live > 0)
        --m_live;
}

void* MemoryPool::reallocate(void* pointer, std::size_t size) {
    if (!pointer)
        return allocate(size);
    std::size_t stored = 0;
    std::memcpy(&stored, static_cast<unsigned char*>(pointer) - chunkHeader, sizeof(stored));
    if (stored >= size)
        return pointer;
    void* grown = allocate(size);
    std::memcpy(grown, pointer, stored);
    free(pointer);
    return grown;
}

void* MemoryPool::allocateSmall(std::size_t size) {
    size = roundUp(size);
    if (inlineSize - m_inlineUsed >= size) {
        void* result = m_inline + m_inlineUsed;
        m_inlineUsed += size;
        return result;
    }
    return take(m_small, size, 248);
}

char* MemoryPool::copyText(const char* text, std::size_t length) {
    auto* copy = static_cast<char*>(allocateSmall(length + 1));
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void MemoryPool::reset() {
    for (Block* head : {m_chunks, m_small}) {
        while (head) {
            Block* next = head->next;
            std::free(head);
            head = next;
        }
    }
    m_chunks = nullptr;
    m_small = nullptr;
    m_inlineUsed = 0;
    m_live = 0;
}

} // namespace F2
