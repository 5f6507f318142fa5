#include "services/cache/VozModelCacheOTN.h"

#include "services/cache/VozModelCache.h"

namespace F2 {

VozModelCacheOTN::VozModelCacheOTN(VozModelCache& cache)
    : VozModelCacheBase("VozModelCacheOTN", cache.messageQueue, cache.modelMutex, &cache) {}

} // namespace F2
