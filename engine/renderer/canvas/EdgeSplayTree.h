#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"

#include <cstddef>
#include <cstdint>

namespace F2::renderer::canvas {

// The sweep status of the triangulator: a top-down splay tree of edge ids keyed by the x at which each
// edge crosses the sweep line. Keys are unique on insertion. Nodes come from the arena and are reused
// through a free list, never returned one by one.
class EdgeSplayTree {
public:
    struct Node {
        double key;
        std::uint32_t edge;
        Node* left;
        Node* right;
        std::uint32_t slot; // position in the live-node list
    };

    explicit EdgeSplayTree(Arena& arena);

    // Null when a node with this key is present (nothing is inserted then).
    Node* insert(double key, std::uint32_t edge);
    // Removes the node of `edge`, found by its key. Keys that became equal when they were recomputed are
    // told apart by the edge id, so the right node goes.
    void remove(double key, std::uint32_t edge);
    // The edge of the node with the greatest key below x, or false when there is none.
    bool edgeLeftOf(double x, std::uint32_t& edge);

    std::size_t size() const { return m_nodes.size(); }
    // Every live node, in no particular order: the sweep rewrites keys in place, which keeps the tree
    // ordered as long as the edges it holds do not cross.
    const ArenaVector<Node*>& nodes() const { return m_nodes; }

private:
    Node* splay(Node* tree, double key);
    void unlink(Node* node);

    Arena& m_arena;
    Node* m_root = nullptr;
    ArenaVector<Node*> m_nodes;
    ArenaVector<Node*> m_free;
};

} // namespace F2::renderer::canvas
