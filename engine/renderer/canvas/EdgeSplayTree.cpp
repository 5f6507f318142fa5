#include "engine/renderer/canvas/EdgeSplayTree.h"

#include <limits>
#include <new>
#include <utility>

namespace F2::renderer::canvas {

EdgeSplayTree::EdgeSplayTree(Arena& arena)
    : m_arena(arena)
    , m_nodes(ArenaAllocator<Node*>(arena))
    , m_free(ArenaAllocator<Node*>(arena)) {}

EdgeSplayTree::Node* EdgeSplayTree::splay(Node* t, double key) {
    if (!t)
        return t;
    Node header{0.0, 0, nullptr, nullptr, 0};
    Node* l = &header;
    Node* r = &header;
    for (;;) {
        if (key < t->key) {
            if (!t->left)
                break;
            if (key < t->left->key) {
                Node* y = t->left;
                t->left = y->right;
                y->right = t;
                t = y;
                if (!t->left)
                    break;
            }
            r->left = t;
            r = t;
            t = t->left;
        } else if (key > t->key) {
            if (!t->right)
                break;
            if (key > t->right->key) {
                Node* y = t->right;
                t->right = y->left;
                y->left = t;
                t = y;
                if (!t->right)
                    break;
            }
            l->right = t;
            l = t;
            t = t->right;
        } else {
            break;
        }
    }
    l->right = t->left;
    r->left = t->right;
    t->left = header.right;
    t->right = header.left;
    return t;
}

EdgeSplayTree::Node* EdgeSplayTree::insert(double key, std::uint32_t edge) {
    Node* node;
    if (m_root) {
        m_root = splay(m_root, key);
        if (m_root->key == key)
            return nullptr;
    }
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
    } else {
        void* storage = m_arena.allocate(sizeof(Node), alignof(Node));
        if (!storage)
            throw std::bad_alloc();
        node = static_cast<Node*>(storage);
    }
    *node = Node{key, edge, nullptr, nullptr, static_cast<std::uint32_t>(m_nodes.size())};
    if (m_root) {
        if (key < m_root->key) {
            node->left = m_root->left;
            node->right = m_root;
            m_root->left = nullptr;
        } else {
            node->right = m_root->right;
            node->left = m_root;
            m_root->right = nullptr;
        }
    }
    m_root = node;
    m_nodes.push_back(node);
    return node;
}

void EdgeSplayTree::remove(double key, std::uint32_t edge) {
    if (!m_root)
        return;
    m_root = splay(m_root, key);
    if (m_root->key != key)
        return;
    if (m_root->edge != edge) {
        // Another node holds the same key: swap the payloads, which keeps the order, and remove the root.
        Node* owner = nullptr;
        for (Node* node : m_nodes) {
            if (node->edge == edge && node->key == key) {
                owner = node;
                break;
            }
        }
        if (!owner)
            return;
        std::swap(owner->edge, m_root->edge);
    }
    Node* old = m_root;
    if (!old->left) {
        m_root = old->right;
    } else {
        // The maximum of the left subtree has no right child; it takes the root's place.
        Node* top = splay(old->left, std::numeric_limits<double>::infinity());
        top->right = old->right;
        m_root = top;
    }
    unlink(old);
}

void EdgeSplayTree::unlink(Node* node) {
    Node* last = m_nodes.back();
    m_nodes[node->slot] = last;
    last->slot = node->slot;
    m_nodes.pop_back();
    m_free.push_back(node);
}

bool EdgeSplayTree::edgeLeftOf(double x, std::uint32_t& edge) {
    if (!m_root)
        return false;
    m_root = splay(m_root, x);
    if (m_root->key < x) {
        edge = m_root->edge;
        return true;
    }
    Node* node = m_root->left;
    if (!node)
        return false;
    while (node->right)
        node = node->right;
    edge = node->edge;
    return true;
}

} // namespace F2::renderer::canvas
