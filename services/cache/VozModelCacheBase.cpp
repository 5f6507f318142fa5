#include "services/cache/VozModelCacheBase.h"

namespace F2 {

VozModelCacheBase::VozModelCacheBase(std::string name, std::shared_ptr<MVMessageQueueImpl> queue,
                                     std::shared_ptr<std::recursive_mutex> mutex, VozModelCache* cacheOwner)
    : messageQueue(queue)
    , subscriber(std::move(queue), std::move(name))
    , modelMutex(std::move(mutex))
    , owner(cacheOwner) {}

} // namespace F2
