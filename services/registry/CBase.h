#pragma once

#include "engine/base/LockedHashMap.h"
#include "engine/base/MVMessageSubscriber.h"
#include "engine/base/Signal.h"

#include <memory>
#include <string>

namespace F2 {

namespace services {
class ServiceRegistry;
}

// The base of the controllers on the bus. It finds the message bus through the service registry, keeps
// the controller's bus handlers (one per message type) and its signal connections (under integer ids).
// A missing registry or bus leaves the controller without handlers rather than failing.
class CBase {
public:
    // Uses the application core's registry.
    explicit CBase(std::string name = {});
    CBase(std::string name, services::ServiceRegistry* registry);
    virtual ~CBase();
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;

    const std::string& name() const { return m_subscriber.name(); }
    // Expires when the controller is destroyed: deferred work holds a copy to test that it still exists.
    std::weak_ptr<CBase> weakSelf() const { return m_self; }
    services::ServiceRegistry* serviceRegistry() const { return m_registry; }
    const std::shared_ptr<MVMessageQueueImpl>& messageQueue() const { return m_queue; }

    // One handler per message type: subscribing a type again replaces the earlier handler. False when
    // there is no bus.
    template <BusMessage T, typename F> bool subscribe(F&& handler) {
        return m_subscriber.subscribe<T>(std::forward<F>(handler));
    }
    template <BusMessage T> void unsubscribe() { m_subscriber.unsubscribe<T>(); }

    template <BusMessage T, typename... Args> void post(Args&&... fields) {
        if (m_queue)
            m_queue->post<T>(std::forward<Args>(fields)...);
    }
    template <BusMessage T, typename... Args> void postLater(Args&&... fields) {
        if (m_queue)
            m_queue->postLater<T>(std::forward<Args>(fields)...);
    }

    // Connects `function` to `source` for as long as the controller lives or until disconnect(id); the
    // ids start at 1, so 0 never names a connection.
    template <typename... Args, typename F> int connect(signal<void(Args...)>& source, F&& function) {
        return static_cast<int>(m_connections.insert(source.connect(std::forward<F>(function))));
    }
    // An unknown id does nothing.
    void disconnect(int id);
    // Disconnects every signal connection; the bus handlers stay.
    void clearConnections() { m_connections.clear(); }
    std::size_t connectionCount() const { return m_connections.size(); }

private:
    // Destroyed in reverse: connections, bus handlers, bus, self reference.
    std::shared_ptr<CBase> m_self;
    services::ServiceRegistry* m_registry = nullptr;
    std::shared_ptr<MVMessageQueueImpl> m_queue;
    MVMessageSubscriber m_subscriber;
    // The application model's query and command objects join here once their services exist.
    LockedHashMap<callback_base> m_connections;
};

} // namespace F2
