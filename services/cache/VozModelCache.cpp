#include "services/cache/VozModelCache.h"

#include "services/cache/VozModelCacheInstruments.h"
#include "services/cache/VozModelCacheOTN.h"

namespace F2 {

VozModelCache::VozModelCache(std::shared_ptr<MVMessageQueueImpl> queue)
    : VozModelCacheBase("VozModelCache", std::move(queue), std::make_shared<std::recursive_mutex>(), this) {
    instrumentsCache = std::make_unique<VozModelCacheInstruments>(*this);
    activesCache = std::make_unique<VozModelCacheOTN>(*this);
    registerHandlers();
}

VozModelCache::~VozModelCache() = default;

void VozModelCache::registerHandlers() {}

} // namespace F2
