#include "services/cache/VozModelCacheBase.h"

#include "services/commands/MVMessageData.h"

namespace F2 {

VozModelCacheBase::VozModelCacheBase(std::string name, std::shared_ptr<MVMessageQueueImpl> queue,
                                     std::shared_ptr<std::recursive_mutex> mutex, VozModelCache* cacheOwner)
    : messageQueue(queue)
    , subscriber(std::move(queue), std::move(name))
    , modelMutex(std::move(mutex))
    , owner(cacheOwner) {}

VozModelCacheBase::~VozModelCacheBase() = default;

void VozModelCacheBase::bindData(const std::string& name, std::function<void(const MVMessageData&)> handler) {
    if (!messageQueue)
        return;
    messageQueue->setDataHandler(
        name, [alive = std::weak_ptr<char>(m_alive), mutex = modelMutex,
               handler = std::move(handler)](const std::shared_ptr<const MVMessageData>& record) {
            if (!record || alive.expired())
                return;
            std::lock_guard lock(*mutex);
            handler(*record);
        });
}

} // namespace F2
