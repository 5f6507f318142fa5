#include "engine/ui/markup/ArenaBlocks.h"

#include <new>

namespace F2 {

unsigned char* ArenaBlocks::add(std::size_t size) {
    auto* block = static_cast<unsigned char*>(::operator new(size, std::align_val_t(8)));
    m_head = new Node{block, m_head};
    return block;
}

void ArenaBlocks::freeAll() {
    while (m_head) {
        Node* next = m_head->next;
        ::operator delete(m_head->block, std::align_val_t(8));
        delete m_head;
        m_head = next;
    }
}

std::size_t ArenaBlocks::count() const {
    std::size_t count = 0;
    for (const Node* node = m_head; node; node = node->next)
        ++count;
    return count;
}

} // namespace F2
