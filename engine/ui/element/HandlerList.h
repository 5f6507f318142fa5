#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace F2 {

class UIElement;

// A keyed list of bool-returning handlers, allocated on first use. Keys say who registered a handler (a
// component's own address, or a small constant; -1 is the default entry). While the list is invoked,
// changes go to a copy that replaces the list afterwards: a handler added during the invocation is not
// called in it, one removed during it still is. Main thread only; a handler must not invoke its own list.
template <typename... Args> class BasicHandlerList {
public:
    using Key = std::int32_t;
    using Handler = std::function<bool(Args...)>;
    static constexpr Key defaultKey = -1;

    struct Entry {
        Key key;
        Handler handler;
    };

    // Replaces the handler of `key` in place, or appends it; an empty handler removes the key.
    void assign(Key key, Handler handler) {
        if (!handler) {
            remove(key);
            return;
        }
        auto& list = entries();
        for (auto& entry : list) {
            if (entry.key == key) {
                entry.handler = std::move(handler);
                return;
            }
        }
        list.push_back({key, std::move(handler)});
    }
    void set(Handler handler) { assign(defaultKey, std::move(handler)); }

    void remove(Key key) {
        if (!m_block)
            return;
        auto& list = entries();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->key == key) {
                list.erase(it);
                return;
            }
        }
    }

    // Calls every handler in order, even after one returned true; true when any did.
    template <typename... A> bool invoke(A&&... args) {
        if (!m_block)
            return false;
        Block& block = *m_block;
        block.dispatching = true;
        bool handled = false;
        for (std::size_t i = 0; i < block.live.size(); ++i) {
            if (block.live[i].handler && block.live[i].handler(args...))
                handled = true;
        }
        if (block.copied) {
            block.live.swap(block.pending);
            block.pending.clear();
            block.copied = false;
        }
        block.dispatching = false;
        return handled;
    }

    bool empty() const { return !m_block || m_block->live.empty(); }
    std::size_t size() const { return m_block ? m_block->live.size() : 0; }
    bool contains(Key key) const {
        if (!m_block)
            return false;
        for (const auto& entry : m_block->live) {
            if (entry.key == key)
                return true;
        }
        return false;
    }

private:
    struct Block {
        bool dispatching = false;
        bool copied = false;
        std::vector<Entry> live;
        std::vector<Entry> pending;
    };

    // The vector that changes go to: the pending copy while dispatching, else the live one.
    std::vector<Entry>& entries() {
        if (!m_block)
            m_block = std::make_unique<Block>();
        Block& block = *m_block;
        if (block.dispatching && !block.copied)
            block.pending = block.live;
        block.copied = block.dispatching;
        return block.dispatching ? block.pending : block.live;
    }

    std::unique_ptr<Block> m_block;
};

// The pointer handlers of an element: (sender, x, y).
using HandlerList = BasicHandlerList<UIElement*, float, float>;

} // namespace F2
