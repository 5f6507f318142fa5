#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/MVMessageSubscriber.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace F2 {

class MVMessageData;
class VozModelCache;

// What the model caches share: the bus, each cache's subscriber on it, the one mutex of the whole model and
// the profile cache that owns them all (the profile cache is its own owner).
class VozModelCacheBase {
public:
    VozModelCacheBase(std::string name, std::shared_ptr<MVMessageQueueImpl> queue,
                      std::shared_ptr<std::recursive_mutex> mutex, VozModelCache* owner);
    ~VozModelCacheBase();
    VozModelCacheBase(const VozModelCacheBase&) = delete;
    VozModelCacheBase& operator=(const VozModelCacheBase&) = delete;

    std::shared_ptr<MVMessageQueueImpl> messageQueue;
    MVMessageSubscriber subscriber;
    std::shared_ptr<std::recursive_mutex> modelMutex;
    VozModelCache* owner = nullptr;

protected:
    // Binds the data records named `name` to `handler`, run with the model mutex held. The binding stays in
    // the bus's table (a later cache may bind the name again) and does nothing once this cache is gone.
    void bindData(const std::string& name, std::function<void(const MVMessageData&)> handler);
    // Subscribes T, its handler run with the model mutex held.
    template <BusMessage T, typename F> void bindBus(F handler) {
        subscriber.subscribe<T>([mutex = modelMutex, handler = std::move(handler)](auto... fields) {
            std::lock_guard lock(*mutex);
            handler(fields...);
        });
    }
    // Delivers T once the handler has returned and the mutex is released (the next drain of the bus).
    template <BusMessage T, typename... Args> void queue(Args&&... fields) {
        if (messageQueue)
            messageQueue->postLater<T>(std::forward<Args>(fields)...);
    }
    // Delivers T at once, inside the handler.
    template <BusMessage T, typename... Args> void postNow(Args&&... fields) {
        if (messageQueue)
            messageQueue->post<T>(std::forward<Args>(fields)...);
    }

private:
    // The data bindings hold it weakly: alive exactly as long as the cache.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace F2
