#pragma once

#include <cstddef>

namespace F2 {

// The heap blocks an arena took after its inline block, newest first; freed together.
class ArenaBlocks {
public:
    ArenaBlocks() = default;
    ~ArenaBlocks() { freeAll(); }
    ArenaBlocks(const ArenaBlocks&) = delete;
    ArenaBlocks& operator=(const ArenaBlocks&) = delete;

    // A new 8-byte aligned block of `size` bytes.
    unsigned char* add(std::size_t size);
    void freeAll();
    std::size_t count() const;

private:
    struct Node {
        unsigned char* block;
        Node* next;
    };
    Node* m_head = nullptr;
};

} // namespace F2
