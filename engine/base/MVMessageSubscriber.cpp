#include "engine/base/MVMessageSubscriber.h"

namespace F2 {

MVMessageSubscriber::MVMessageSubscriber(std::shared_ptr<MVMessageQueueImpl> queue, std::string name)
    : m_queue(std::move(queue))
    , m_name(std::move(name)) {}

MVMessageSubscriber::~MVMessageSubscriber() {
    clear();
}

void MVMessageSubscriber::setQueue(std::shared_ptr<MVMessageQueueImpl> queue) {
    if (queue == m_queue)
        return;
    clear();
    m_queue = std::move(queue);
}

// The handler objects are released only after the table is consistent again: releasing one may run a
// handler's captures' destructors, which may come back to this subscriber.
void MVMessageSubscriber::replace(MessageTypeKey key, std::shared_ptr<MVMessageHandlerBase> handler) {
    std::shared_ptr<MVMessageHandlerBase> previous = std::move(m_handlers[key]);
    m_handlers[key] = std::move(handler);
}

void MVMessageSubscriber::unsubscribe(MessageTypeKey key) {
    auto found = m_handlers.find(key);
    if (found == m_handlers.end())
        return;
    std::shared_ptr<MVMessageHandlerBase> released = std::move(found->second);
    m_handlers.erase(found);
}

void MVMessageSubscriber::clear() {
    auto released = std::move(m_handlers);
    m_handlers.clear();
}

} // namespace F2
