#include "engine/ui/models/ModelEmpty.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelSortFilterProxy.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ModelProxyBase, StandsOverTheSharedEmptyModelAndHoldsItsSource) {
    EXPECT_EQ(ModelEmpty::instance(), ModelEmpty::instance());
    EXPECT_FALSE(ModelEmpty::instance()->hasChildren());

    ModelSortFilterProxy proxy;
    EXPECT_EQ(proxy.sourceModel(), nullptr);
    EXPECT_TRUE(proxy.isSourceModel(nullptr));
    int changes = 0;
    int resets = 0;
    auto a = proxy.sourceModelChanged.connect([&] { ++changes; });
    auto b = proxy.modelReset.connect([&] { ++resets; });
    proxy.setSourceModel(nullptr);
    EXPECT_EQ(changes + resets, 0);

    auto list = std::make_shared<ModelItemsList>();
    list->setTexts({"a", "b"}, "display");
    proxy.setSourceModel(list);
    proxy.setSourceModel(list);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resets, 1);
    // The proxy keeps its source alive after its owner let go of it.
    const std::weak_ptr<ModelItemsList> watched = list;
    list.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(proxy.data(proxy.index(1, 0), "display").toString(), "b");
    proxy.setSourceModel(nullptr);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(proxy.rowCount(), 0);
}

} // namespace
} // namespace F2
