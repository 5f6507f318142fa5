#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/MVMessageSubscriber.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2 {

class MVMessageData;
class VozModelCache;

// What the model caches share: the bus, each cache's subscriber on it, the one mutex of the whole model and
// the profile cache that owns them all (the profile cache is its own owner).
class VozModelCacheBase {
public:
    VozModelCacheBase(std::string name, std::shared_ptr<MVMessageQueueImpl> queue,
                      std::shared_ptr<std::recursive_mutex> mutex, VozModelCache* owner);
    // Unbinds the data handlers this cache bound, so that the bus never calls into a cache that is gone.
    ~VozModelCacheBase();
    VozModelCacheBase(const VozModelCacheBase&) = delete;
    VozModelCacheBase& operator=(const VozModelCacheBase&) = delete;

    std::shared_ptr<MVMessageQueueImpl> messageQueue;
    MVMessageSubscriber subscriber;
    std::shared_ptr<std::recursive_mutex> modelMutex;
    VozModelCache* owner = nullptr;

protected:
    // Binds the data records named `name` to `handler`, run with the model mutex held.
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
    std::vector<std::string> m_dataNames;
};

} // namespace F2
