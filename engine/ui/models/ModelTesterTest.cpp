#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelItemsTree.h"
#include "engine/ui/models/testing/RandomModelRun.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ModelTester, RandomChangesOfAListKeepProxySelectionAndHandlesWithTheReference) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        RandomModelRun run(std::make_shared<ModelItemsList>(), {seed, 300, 1, 0});
        EXPECT_EQ(run.run(), "") << "seed " << seed;
    }
}

TEST(ModelTester, RandomChangesOfATreeKeepProxySelectionAndHandlesWithTheReference) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        RandomModelRun run(std::make_shared<ModelItemsTree>(), {seed, 300, 2, 2});
        EXPECT_EQ(run.run(), "") << "seed " << seed;
    }
}

} // namespace
} // namespace F2
