#include "services/cache/VozModelCache.h"

#include "services/cache/VozModelCacheInstruments.h"
#include "services/cache/VozModelCacheOTN.h"

#include <gtest/gtest.h>

namespace F2 {

TEST(VozModelCacheTest, TheSubCachesShareTheBusTheMutexAndTheOwner) {
    auto queue = std::make_shared<MVMessageQueueImpl>();
    VozModelCache cache(queue);
    EXPECT_EQ(cache.owner, &cache);
    EXPECT_EQ(cache.subscriber.name(), "VozModelCache");
    const VozModelCacheBase* subs[] = {cache.instrumentsCache.get(), cache.activesCache.get()};
    for (const VozModelCacheBase* sub : subs) {
        EXPECT_EQ(sub->owner, &cache);
        EXPECT_EQ(sub->modelMutex, cache.modelMutex);
        EXPECT_EQ(sub->messageQueue, queue);
    }
    EXPECT_EQ(cache.activesCache->subscriber.name(), "VozModelCacheOTN");
    EXPECT_EQ(cache.instrumentsCache->subscriber.name(), "VozModelCacheInstruments");
}

} // namespace F2
