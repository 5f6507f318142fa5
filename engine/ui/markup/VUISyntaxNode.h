#pragma once

#include <cstdint>

namespace F2 {

// A node of the small syntax tree the layout grammar builds: the command written when the node is met,
// the one written after its children, and its text. Nodes and texts live in the parse's arena.
struct VUISyntaxNode {
    std::int32_t kind = 0;
    std::int32_t endKind = 0;
    char* text = nullptr;
    VUISyntaxNode* next = nullptr;
    // On the first node of a sibling list: the list's last node, so that appending takes constant time.
    VUISyntaxNode* last = nullptr;
    VUISyntaxNode* children = nullptr;
    bool quoted = false;

    // Links `list` after `head`'s list; either may be null. Returns the combined list.
    static VUISyntaxNode* append(VUISyntaxNode* head, VUISyntaxNode* list) {
        if (!list)
            return head;
        if (!head)
            return list;
        (head->last ? head->last : head)->next = list;
        head->last = list->last ? list->last : list;
        return head;
    }
};

} // namespace F2
