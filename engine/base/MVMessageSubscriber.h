#pragma once

#include "engine/base/MVMessageQueueImpl.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace F2 {

// The bus handlers of one owner: at most one handler per message type. Subscribing a type again replaces
// (and so unregisters) the earlier handler; unsubscribing, also from inside the handler itself, drops it.
// Destroying the subscriber unregisters all its handlers. Without a queue nothing is registered.
class MVMessageSubscriber {
public:
    MVMessageSubscriber() = default;
    MVMessageSubscriber(std::shared_ptr<MVMessageQueueImpl> queue, std::string name = {});
    ~MVMessageSubscriber();
    MVMessageSubscriber(const MVMessageSubscriber&) = delete;
    MVMessageSubscriber& operator=(const MVMessageSubscriber&) = delete;

    const std::string& name() const { return m_name; }
    const std::shared_ptr<MVMessageQueueImpl>& queue() const { return m_queue; }
    // Re-binds to another queue; the handlers registered on the old one are dropped.
    void setQueue(std::shared_ptr<MVMessageQueueImpl> queue);

    // False when there is no queue.
    template <BusMessage T, typename F> bool subscribe(F&& handler) {
        if (!m_queue)
            return false;
        auto created = m_queue->addHandler<T>(std::forward<F>(handler));
        replace(messageTypeKey<T>(), std::move(created));
        return true;
    }
    template <BusMessage T> void unsubscribe() { unsubscribe(messageTypeKey<T>()); }
    void unsubscribe(MessageTypeKey key);
    template <BusMessage T> bool isSubscribed() const { return m_handlers.count(messageTypeKey<T>()) != 0; }

    void clear();
    std::size_t size() const { return m_handlers.size(); }

private:
    void replace(MessageTypeKey key, std::shared_ptr<MVMessageHandlerBase> handler);

    std::shared_ptr<MVMessageQueueImpl> m_queue;
    std::string m_name;
    std::unordered_map<MessageTypeKey, std::shared_ptr<MVMessageHandlerBase>> m_handlers;
};

} // namespace F2
