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
        Entry(Key k, Handler h)
            : key(k)
            , handler(std::move(h)) {}
        Key key;
        Handler handler;
    };

    // Replaces the handler of the entry's key in place, or appends the entry; an empty handler removes the
    // key (and allocates nothing on a list never used).
    void assign(Entry entry) {
        if (!entry.handler) {
            remove(entry.key);
            return;
        }
        auto& list = entries();
        for (auto& existing : list) {
            if (existing.key == entry.key) {
                existing.handler = std::move(entry.handler);
                return;
            }
        }
        list.push_back(std::move(entry));
    }
    void assign(Key key, Handler handler) { assign(Entry(key, std::move(handler))); }
    void setKeyed(Key key, Handler handler) { assign(Entry(key, std::move(handler))); }
    // The default handler (key -1); an empty one removes it.
    BasicHandlerList& set(Handler handler) {
        assign(Entry(defaultKey, std::move(handler)));
        return *this;
    }
    BasicHandlerList& operator=(Handler handler) { return set(std::move(handler)); }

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
    template <typename... A> bool invokeAny(A&&... args) {
        std::size_t calls = 0, accepted = 0;
        callAll(calls, accepted, args...);
        return accepted > 0;
    }
    template <typename... A> bool invoke(A&&... args) { return invokeAny(std::forward<A>(args)...); }
    // Calls every handler in order; true when there was one and every one returned true.
    template <typename... A> bool invokeAll(A&&... args) {
        std::size_t calls = 0, accepted = 0;
        callAll(calls, accepted, args...);
        return calls > 0 && accepted == calls;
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
    template <typename... A> void callAll(std::size_t& calls, std::size_t& accepted, A&... args) {
        if (!m_block)
            return;
        Block& block = *m_block;
        block.dispatching = true;
        // Handlers that were live when the invocation began; changes they make go to the pending copy.
        for (std::size_t i = 0; i < block.live.size(); ++i) {
            if (!block.live[i].handler)
                continue;
            ++calls;
            if (block.live[i].handler(args...))
                ++accepted;
        }
        if (block.copied) {
            block.live.swap(block.pending);
            block.pending.clear();
            block.copied = false;
        }
        block.dispatching = false;
    }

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
