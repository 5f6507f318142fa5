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

// Shows a flat source as it is; follows the source's layout changes with the base's bookkeeping.
class IdentityProxy final : public ModelProxyBase {
public:
    explicit IdentityProxy(const std::shared_ptr<ModelBase>& list) {
        setSourceModel(list);
        m_keep.push_back(
            list->layoutAboutToBeChanged.connect([this](const Parents&) { storeLayoutChange(); }));
        m_keep.push_back(list->layoutChanged.connect([this](const Parents&) { applyLayoutChange(); }));
    }
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override {
        return !parent.isValid() && hasIndex(row, column) ? createIndex(row, column) : ModelIndex();
    }
    int rowCount(const ModelIndex& parent = ModelIndex()) const override { return source().rowCount(parent); }
    int columnCount(const ModelIndex& parent = ModelIndex()) const override {
        return source().columnCount(parent);
    }
    ModelIndex mapFromSource(const ModelIndex& index) const override {
        return index.isValid() ? createIndex(index.row(), index.column()) : ModelIndex();
    }
    ModelIndex mapToSource(const ModelIndex& index) const override {
        return index.isValid() ? source().index(index.row(), index.column()) : ModelIndex();
    }

private:
    std::vector<connection> m_keep;
};

TEST(ModelProxyBase, LayoutBookkeepingKeepsProxyHandlesOnTheirSourceCells) {
    auto list = std::make_shared<ModelItemsList>();
    list->setTexts({"b", "c", "a"}, "display");
    IdentityProxy proxy(list);
    proxy.applyLayoutChange(); // nothing stored: nothing happens
    const ModelIndexPersistent b(proxy.index(0, 0));
    const ModelIndexPersistent a(proxy.index(2, 0));
    list->sort(0, ModelBase::Ascending);
    EXPECT_EQ(b.row(), 1);
    EXPECT_EQ(a.row(), 0);
    EXPECT_EQ(b.data("display").toString(), "b");
}

} // namespace
} // namespace F2
