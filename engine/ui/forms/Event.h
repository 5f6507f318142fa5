#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The multicast event of the "New" controls and the Dfc views. UI thread only.
class EventBase {
public:
    virtual ~EventBase() = default;
    // An id that is not connected is ignored.
    virtual void disconnect(std::uint32_t id) = 0;
};

// What connect returns: the id and its event. An owning connection disconnects when it is reset,
// reassigned or destroyed; a non-owning one (what connect gives) does nothing when dropped.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::uint32_t id, EventBase* event, bool owning = false)
        : m_owning(owning)
        , m_id(id)
        , m_event(event) {}
    EventConnection(const EventConnection&) = delete;
    EventConnection(EventConnection&& other) noexcept
        : m_owning(other.m_owning)
        , m_id(other.m_id)
        , m_event(std::exchange(other.m_event, nullptr)) {}
    EventConnection& operator=(const EventConnection&) = delete;
    // Takes the other's connection; an owning target first disconnects what it held and stays owning.
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this == &other)
            return *this;
        const bool owning = m_owning;
        reset();
        m_owning = owning || other.m_owning;
        m_id = other.m_id;
        m_event = std::exchange(other.m_event, nullptr);
        return *this;
    }
    ~EventConnection() { reset(); }

    // An owning member: what it is assigned later disconnects with it.
    static EventConnection owned() { return EventConnection(0, nullptr, true); }
    void reset() {
        if (m_owning && m_event)
            m_event->disconnect(m_id);
        m_event = nullptr;
    }
    bool owning() const { return m_owning; }
    std::uint32_t id() const { return m_id; }
    EventBase* event() const { return m_event; }

private:
    bool m_owning = false;
    std::uint32_t m_id = 0;
    EventBase* m_event = nullptr;
};

template <typename... Args> class Event final : public EventBase {
public:
    class DispatcherBase {
    public:
        virtual ~DispatcherBase() = default;
        virtual void invoke(Args... args) = 0;
    };

    template <class Class, class Result> class MemberFunctionDispatcher final : public DispatcherBase {
    public:
        MemberFunctionDispatcher(Class* object, Result (Class::*function)(Args...))
            : m_object(object)
            , m_function(function) {}
        void invoke(Args... args) override { (m_object->*m_function)(args...); }

    private:
        Class* m_object;
        Result (Class::*m_function)(Args...);
    };

    template <class F> class FunctorDispatcher final : public DispatcherBase {
    public:
        explicit FunctorDispatcher(F function)
            : m_function(std::move(function)) {}
        void invoke(Args... args) override { m_function(args...); }

    private:
        F m_function;
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ~Event() override {
        auto& pending = pendingChanges();
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [this](const Change& change) { return change.event == this; }),
                      pending.end());
        // A firing that is still on the stack stops after the handler that destroyed the event.
        for (FireFrame* frame = m_frames; frame; frame = frame->outer)
            frame->destroyed = true;
    }

    EventConnection connect(std::unique_ptr<DispatcherBase> handler) {
        const std::uint32_t id = ++m_lastId;
        if (m_firing == 0) {
            m_connections.push_back({id, std::shared_ptr<DispatcherBase>(std::move(handler))});
        } else {
            pendingChanges().push_back({this, std::move(handler), id, 0});
            m_hasPending = true;
        }
        return EventConnection(id, this);
    }
    template <class Class, class Result>
    EventConnection connectMember(Class* object, Result (Class::*function)(Args...)) {
        return connect(std::make_unique<MemberFunctionDispatcher<Class, Result>>(object, function));
    }
    template <class F> EventConnection connectFunctor(F function) {
        return connect(std::make_unique<FunctorDispatcher<F>>(std::move(function)));
    }

    void disconnect(std::uint32_t id) override {
        auto& pending = pendingChanges();
        if (m_firing != 0) {
            pending.push_back({this, nullptr, id, 1});
            m_hasPending = true;
        } else {
            eraseConnection(id);
        }
        auto added = std::find_if(pending.begin(), pending.end(), [&](const Change& change) {
            return change.event == this && change.id == id && change.removal == 0;
        });
        if (added != pending.end())
            pending.erase(added);
    }

    // Calls the handlers connected when the firing began, in connection order. A handler may connect,
    // disconnect, fire this event again or destroy it: changes wait until the outermost firing ends, and a
    // destroyed event stops calling.
    void fire(Args... args) {
        FireFrame frame{m_frames};
        m_frames = &frame;
        ++m_firing;
        const std::size_t count = m_connections.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The handler lives through its own call even when the event goes in it.
            const std::shared_ptr<DispatcherBase> handler = m_connections[i].handler;
            handler->invoke(args...);
            if (frame.destroyed)
                return;
        }
        m_frames = frame.outer;
        if (--m_firing != 0 || !m_hasPending)
            return;
        applyPending();
    }

    std::size_t connectionCount() const { return m_connections.size(); }
    bool isFiring() const { return m_firing != 0; }
    std::uint32_t lastId() const { return m_lastId; }
    // Queued changes of this instantiation's events (what is left once every firing ended: none).
    static std::size_t pendingCountForTesting() { return pendingChanges().size(); }

private:
    struct Connection {
        std::uint32_t id;
        std::shared_ptr<DispatcherBase> handler;
    };
    struct Change {
        Event* event;
        std::unique_ptr<DispatcherBase> handler;
        std::uint32_t id;
        std::int32_t removal;
    };
    struct FireFrame {
        FireFrame* outer;
        bool destroyed = false;
    };

    static std::vector<Change>& pendingChanges() {
        static std::vector<Change> changes;
        return changes;
    }

    void eraseConnection(std::uint32_t id) {
        auto it = std::find_if(m_connections.begin(), m_connections.end(),
                               [id](const Connection& connection) { return connection.id == id; });
        if (it != m_connections.end())
            m_connections.erase(it);
    }

    void applyPending() {
        auto& pending = pendingChanges();
        for (std::size_t i = 0; i < pending.size();) {
            if (pending[i].event != this) {
                ++i;
                continue;
            }
            Change change = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            if (change.removal != 0)
                eraseConnection(change.id);
            else
                m_connections.push_back(
                    {change.id, std::shared_ptr<DispatcherBase>(std::move(change.handler))});
        }
        m_hasPending = false;
    }

    std::uint32_t m_lastId = 0;
    std::vector<Connection> m_connections;
    bool m_hasPending = false;
    // Nested firings: a handler may fire its own event again.
    int m_firing = 0;
    FireFrame* m_frames = nullptr;
};
