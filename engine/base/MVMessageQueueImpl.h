#pragma once

#include "engine/base/Logger.h"
#include "engine/base/MVMessage.h"
#include "engine/base/MVMessageHandlerImpl.h"
#include "engine/base/ThreadSafeQueue.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace F2 {

class MVMessageData; // the record of the websocket layer, defined with it

// Carries a websocket-layer record to the data handler bound to the record's name.
ZR_MESSAGE(EventMVMessage, std::shared_ptr<const MVMessageData>);

// The in-process message bus. Handlers are called synchronously by post<T> on the posting thread (the main
// thread in practice); postLater<T> queues the delivery on the incoming task queue, which any thread may
// push to and which the frame drains with processTasks() on the main thread. Handler tables are guarded,
// but the data-handler table belongs to the main thread.
class MVMessageQueueImpl {
public:
    using Task = std::function<void()>;
    using DataHandler = std::function<void(const std::shared_ptr<const MVMessageData>&)>;

    explicit MVMessageQueueImpl(std::string name = {});
    ~MVMessageQueueImpl();
    MVMessageQueueImpl(const MVMessageQueueImpl&) = delete;
    MVMessageQueueImpl& operator=(const MVMessageQueueImpl&) = delete;

    const std::string& name() const { return m_name; }

    // Registers `handler` for T and returns the shared handler; the bus keeps a weak reference only, so
    // the handler stays registered as long as the returned pointer is held.
    template <BusMessage T, typename F> std::shared_ptr<MVMessageHandlerImpl<T>> addHandler(F&& handler) {
        constexpr MessageKind kind = messageKind<T>();
        const MessageTypeKey key = messageTypeKey<T>();
        auto created = std::make_shared<MVMessageHandlerImpl<T>>(
            typename T::Fields::Handler(std::forward<F>(handler)), makeRemover(kind, key));
        append(kind, key, created);
        return created;
    }
    template <BusMessage T, typename F> std::shared_ptr<MVMessageHandlerImpl<T>> subscribe(F&& handler) {
        return addHandler<T>(std::forward<F>(handler));
    }

    // Takes `handler` out of T's list (destroying a handler does this by itself).
    template <BusMessage T> void removeHandler(const MVMessageHandlerBase* handler) {
        removeHandler(messageKind<T>(), messageTypeKey<T>(), handler);
    }
    void removeHandler(MessageKind kind, MessageTypeKey key, const MVMessageHandlerBase* handler);

    // Delivers T now: logs "Executing COMMAND|EVENT: <name>" at trace level, then calls the handlers that
    // were registered when the delivery began, in registration order. Handlers added or removed by a
    // handler do not change this delivery.
    template <BusMessage T, typename... Args> void post(Args&&... fields) {
        const typename T::Fields::Tuple tuple(std::forward<Args>(fields)...);
        deliver<T>(tuple);
    }

    // Queues the delivery of T (with a copy of the fields) for the next drain of the incoming queue; it
    // never runs inside this call.
    template <BusMessage T, typename... Args> void postLater(Args&&... fields) {
        m_incoming.push(
            [this, tuple = typename T::Fields::Tuple(std::forward<Args>(fields)...)] { deliver<T>(tuple); });
    }
    template <BusMessage T, typename... Args> void postAsync(Args&&... fields) {
        postLater<T>(std::forward<Args>(fields)...);
    }
    template <BusMessage T, typename... Args> void postDeferred(Args&&... fields) {
        postLater<T>(std::forward<Args>(fields)...);
    }

    // The incoming task queue; any thread may push to it.
    ThreadSafeQueue<Task>& incoming() { return m_incoming; }
    void pushTask(Task task) { m_incoming.push(std::move(task)); }

    // Runs the tasks queued when it begins, in the order pushed, stopping early when another thread holds
    // the queue's lock. Tasks pushed meanwhile (by a task too) wait for a later drain, so a task that
    // queues itself again cannot hold the frame. Returns how many ran.
    std::size_t processTasks();
    // As processTasks(), and stops as well once `budget` has passed since it began (looked at after each
    // task, so one task always runs). The frame's drain: a flood of pushes is spread over frames instead
    // of holding one, and what is left stays queued, in order, for the next drain.
    std::size_t processTasks(std::chrono::nanoseconds budget);

    // Binds the one handler of the records named `name`, replacing an earlier one (an empty handler
    // unbinds). The bus then answers EventMVMessage for such records with "DATA handler: <name>" and the
    // call. Main thread only.
    template <typename Record = MVMessageData>
    void setDataHandler(const std::string& name, std::type_identity_t<DataHandler> handler) {
        static_assert(std::is_same_v<Record, MVMessageData>);
        if (!m_dataDispatch) {
            m_dataDispatch = addHandler<EventMVMessage>([this](const std::shared_ptr<const Record>& record) {
                if (record)
                    dispatchData(record->name, record);
            });
        }
        storeDataHandler(name, std::move(handler));
    }
    // Calls the data handler bound to `name`, if any; true when one ran.
    bool dispatchData(const std::string& name, const std::shared_ptr<const MVMessageData>& record);
    bool hasDataHandler(const std::string& name) const;

    // Number of live handlers registered for T (diagnostics and tests).
    template <BusMessage T> std::size_t handlerCount() const {
        return handlerCount(messageKind<T>(), messageTypeKey<T>());
    }
    std::size_t handlerCount(MessageKind kind, MessageTypeKey key) const;

private:
    struct Tables;

    // The strong references taken for one delivery; most types have only a few handlers.
    class Snapshot {
    public:
        void add(std::shared_ptr<MVMessageHandlerBase>&& handler) {
            if (m_count < m_inline.size())
                m_inline[m_count] = std::move(handler);
            else
                m_more.push_back(std::move(handler));
            ++m_count;
        }
        template <typename F> void forEach(F&& f) const {
            for (std::size_t i = 0; i < m_count && i < m_inline.size(); ++i)
                f(*m_inline[i]);
            for (const auto& handler : m_more)
                f(*handler);
        }

    private:
        std::array<std::shared_ptr<MVMessageHandlerBase>, 8> m_inline;
        std::vector<std::shared_ptr<MVMessageHandlerBase>> m_more;
        std::size_t m_count = 0;
    };

    template <BusMessage T> void deliver(const typename T::Fields::Tuple& fields) {
        constexpr MessageKind kind = messageKind<T>();
        getLogger().trace("Executing {}: {}", messageKindText(kind), T::name);
        Snapshot snapshot;
        collect(kind, messageTypeKey<T>(), snapshot);
        snapshot.forEach([&fields](MVMessageHandlerBase& handler) {
            static_cast<MVMessageHandlerImpl<T>&>(handler).call(fields);
        });
    }

    MVMessageHandlerBase::Remover makeRemover(MessageKind kind, MessageTypeKey key);
    void append(MessageKind kind, MessageTypeKey key, const std::shared_ptr<MVMessageHandlerBase>& handler);
    void collect(MessageKind kind, MessageTypeKey key, Snapshot& out) const;
    void storeDataHandler(const std::string& name, DataHandler handler);

    std::size_t drain(std::chrono::steady_clock::time_point deadline);

    std::string m_name;
    std::shared_ptr<Tables> m_tables;
    ThreadSafeQueue<Task> m_incoming;
    std::unordered_map<std::string, DataHandler> m_dataHandlers;
    std::shared_ptr<MVMessageHandlerBase> m_dataDispatch;
};

} // namespace F2
