#include "services/cache/VozModelCacheInstruments.h"

#include "services/cache/VozModelCache.h"

namespace F2 {

VozModelCacheInstruments::VozModelCacheInstruments(VozModelCache& cache)
    : VozModelCacheBase("VozModelCacheInstruments", cache.messageQueue, cache.modelMutex, &cache) {}

} // namespace F2
