#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/MVMessageSubscriber.h"

#include <memory>
#include <mutex>
#include <string>

namespace F2 {

class VozModelCache;

// What the model caches share: the bus, each cache's subscriber on it, the one mutex of the whole model and
// the profile cache that owns them all (the profile cache is its own owner).
class VozModelCacheBase {
public:
    VozModelCacheBase(std::string name, std::shared_ptr<MVMessageQueueImpl> queue,
                      std::shared_ptr<std::recursive_mutex> mutex, VozModelCache* owner);
    VozModelCacheBase(const VozModelCacheBase&) = delete;
    VozModelCacheBase& operator=(const VozModelCacheBase&) = delete;

    std::shared_ptr<MVMessageQueueImpl> messageQueue;
    MVMessageSubscriber subscriber;
    std::shared_ptr<std::recursive_mutex> modelMutex;
    VozModelCache* owner = nullptr;
};

} // namespace F2
