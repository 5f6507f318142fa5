#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelItemsTree.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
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

// Longer runs over wider and deeper trees, where columns move and hidden parents come and go.
TEST(ModelTester, LongRandomChangesOfAWideDeepTreeKeepEverythingWithTheReference) {
    for (const std::uint32_t seed : {108u, 125u, 135u, 160u, 162u}) {
        RandomModelRun run(std::make_shared<ModelItemsTree>(), {seed, 1500, 3, 3});
        EXPECT_EQ(run.run(), "") << "seed " << seed;
    }
}

// The same runs through a proxy that neither sorts nor filters: its editing goes to the source, and a
// second, sorting and filtering proxy stands over it.
TEST(ModelTester, RandomChangesThroughAPassThroughProxyKeepEverythingWithTheReference) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        auto list = std::make_shared<ModelSortFilterProxy>(std::make_shared<ModelItemsList>());
        RandomModelRun listRun(list, {seed, 300, 1, 0});
        EXPECT_EQ(listRun.run(), "") << "list, seed " << seed;
        auto tree = std::make_shared<ModelSortFilterProxy>(std::make_shared<ModelItemsTree>());
        RandomModelRun treeRun(tree, {seed, 300, 2, 2});
        EXPECT_EQ(treeRun.run(), "") << "tree, seed " << seed;
    }
}

} // namespace
} // namespace F2
