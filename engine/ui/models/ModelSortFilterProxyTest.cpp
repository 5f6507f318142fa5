#include "engine/ui/models/ModelSortFilterProxy.h"

#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelItemsTree.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

class FilterProxy final : public ModelSortFilterProxy {
public:
    using ModelSortFilterProxy::ModelSortFilterProxy;
    std::function<bool(int, const ModelIndex&)> accept;

protected:
    bool filterAcceptsRow(int row, const ModelIndex& parent) const override {
        return !accept || accept(row, parent);
    }
};

std::shared_ptr<ModelItemsList> listOf(const std::vector<ModelValue>& values) {
    auto list = std::make_shared<ModelItemsList>();
    list->setValues(values, "display");
    return list;
}

std::vector<int> sourceRows(const ModelSortFilterProxy& proxy, const ModelIndex& parent = ModelIndex()) {
    std::vector<int> rows;
    for (int r = 0; r < proxy.rowCount(parent); ++r)
        rows.push_back(proxy.mapToSource(proxy.index(r, 0, parent)).row());
    return rows;
}

// Every signal of a model as one line of text, in the order emitted.
struct Recorder {
    explicit Recorder(ModelBase& model) {
        const auto range = [this](const char* name) {
            return [this, name](const ModelIndex&, int first, int last) {
                lines.push_back(std::string(name) + " " + std::to_string(first) + "-" + std::to_string(last));
            };
        };
        keep.push_back(model.rowsAboutToBeInserted.connect(range("aboutToInsert")));
        keep.push_back(model.rowsInserted.connect(range("inserted")));
        keep.push_back(model.rowsAboutToBeRemoved.connect(range("aboutToRemove")));
        keep.push_back(model.rowsRemoved.connect(range("removed")));
        keep.push_back(
            model.layoutChanged.connect([this](const ModelBase::Parents&) { lines.push_back("layout"); }));
        keep.push_back(model.dataChanged.connect([this](const ModelIndex& a, const ModelIndex& b) {
            lines.push_back("data " + std::to_string(a.row()) + "-" + std::to_string(b.row()));
        }));
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
    std::vector<connection> keep;
};

TEST(ModelSortFilterProxy, SortsStablyBothWaysAndFollowsSourceOrderWithoutASortColumn) {
    FilterProxy proxy(listOf({3, 1, 2, 1, 0}));
    proxy.sort(0, ModelBase::Ascending);
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{4, 1, 3, 2, 0}));
    proxy.sort(0, ModelBase::Descending);
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0, 2, 1, 3, 4}));
    proxy.sort(3, ModelBase::Descending);
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ModelSortFilterProxy, FiltersRowsAndMapsBothWays) {
    auto list = listOf({0, 1, 2, 3, 4, 5});
    FilterProxy proxy;
    proxy.accept = [](int row, const ModelIndex&) { return row % 2 == 0; };
    proxy.setSourceModel(list);
    EXPECT_EQ(proxy.rowCount(), 3);
    EXPECT_FALSE(proxy.mapFromSource(list->index(3, 0)).isValid());
    EXPECT_EQ(proxy.mapToSource(proxy.index(2, 0)).row(), 4);
    EXPECT_EQ(proxy.mapFromSource(list->index(4, 0)).row(), 2);
}

TEST(ModelSortFilterProxy, AParentThatMapsNowhereHasNoRows) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 2);
    tree->insertColumns(0, 1);
    tree->insertRows(0, 3, tree->index(0, 0));
    tree->insertColumns(0, 1, tree->index(0, 0));
    FilterProxy proxy(tree);
    const ModelIndex top = proxy.index(0, 0);
    const ModelIndex child = proxy.index(1, 0, top);
    ASSERT_EQ(proxy.rowCount(top), 3);
    proxy.invalidate(); // drops the mappings the indexes point at
    for (const ModelIndex& stale : {top, child}) {
        EXPECT_EQ(proxy.rowCount(stale), 0);
        EXPECT_EQ(proxy.columnCount(stale), 0);
        EXPECT_FALSE(proxy.index(0, 0, stale).isValid());
        EXPECT_FALSE(proxy.hasChildren(stale));
        EXPECT_FALSE(proxy.parent(stale).isValid());
        EXPECT_TRUE(proxy.data(stale, "display").isEmpty());
        EXPECT_FALSE(proxy.insertRows(0, 1, stale));
    }
    EXPECT_EQ(tree->rowCount(tree->index(0, 0)), 3);
}

TEST(ModelSortFilterProxy, CellsUnderAHiddenParentAreNotInTheProxy) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 2);
    tree->insertColumns(0, 1);
    const ModelIndex hidden = tree->index(1, 0);
    tree->setData(hidden, std::string("hide"), "display");
    tree->insertRows(0, 2, hidden);
    tree->insertColumns(0, 1, hidden);
    FilterProxy proxy;
    proxy.accept = [&tree](int row, const ModelIndex& parent) {
        return tree->data(tree->index(row, 0, parent), "display").toString() != "hide";
    };
    proxy.setSourceModel(tree);
    EXPECT_EQ(proxy.rowCount(), 1);
    EXPECT_FALSE(proxy.mapFromSource(hidden).isValid());
    EXPECT_FALSE(proxy.mapFromSource(tree->index(1, 0, hidden)).isValid());
    int changes = 0;
    auto keep = proxy.dataChanged.connect([&](const ModelIndex&, const ModelIndex&) { ++changes; });
    tree->setData(tree->index(1, 0, hidden), 5, "display");
    EXPECT_EQ(changes, 0);
}

TEST(ModelSortFilterProxy, AMappingUnderAHiddenParentFollowsItsSourceQuietly) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 2);
    tree->insertColumns(0, 1);
    const ModelIndex shown = tree->index(0, 0);
    const ModelIndex hidden = tree->index(1, 0);
    tree->setData(hidden, std::string("hide"), "display");
    for (const ModelIndex& parent : {shown, hidden}) {
        tree->insertRows(0, 3, parent);
        tree->insertColumns(0, 1, parent);
        for (int r = 0; r < 3; ++r)
            tree->setData(tree->index(r, 0, parent), r, "display");
    }
    FilterProxy proxy;
    proxy.accept = [&tree](int row, const ModelIndex& parent) {
        return tree->data(tree->index(row, 0, parent), "display").toString() != "hide";
    };
    proxy.setSourceModel(tree);
    const ModelIndexPersistent handle(proxy.index(1, 0, proxy.index(0, 0)));
    ASSERT_TRUE(handle.isValid());
    // Moving the handle's cell under the hidden parent makes the proxy map that parent.
    ASSERT_TRUE(tree->moveRows(shown, 1, 1, hidden, 0));
    EXPECT_FALSE(handle.isValid());
    int resets = 0;
    auto keep = proxy.modelAboutToBeReset.connect([&] { ++resets; });
    tree->removeRows(1, 2, hidden);
    tree->setData(hidden, std::string("show"), "display");
    EXPECT_EQ(resets, 0);
    const ModelIndex parent = proxy.mapFromSource(hidden);
    ASSERT_TRUE(parent.isValid());
    EXPECT_EQ(sourceRows(proxy, parent), (std::vector<int>{0, 1}));
}

TEST(ModelSortFilterProxy, SourceInsertionsLandAsOneNoticePerProxyInterval) {
    auto list = listOf({0, 10, 20, 30});
    FilterProxy proxy(list);
    proxy.sort(0, ModelBase::Ascending);
    Recorder recorder(proxy);
    list->insertRows(2, 2);
    // The two new rows arrive without values, so they sort first: one interval at the top.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"aboutToInsert 0-1", "inserted 0-1"}));
    list->setData(list->index(2, 0), 25, "display");
    list->setData(list->index(3, 0), 5, "display");
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0, 3, 1, 4, 2, 5}));
    recorder.take();
    // Appended rows with dynamic sorting off land at the end.
    proxy.setDynamicSortFilter(false);
    recorder.take();
    list->insertRows(6, 1);
    list->setData(list->index(6, 0), -1, "display");
    EXPECT_EQ(proxy.mapFromSource(list->index(6, 0)).row(), 6);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"aboutToInsert 6-6", "inserted 6-6", "data 6-6"}));
}

TEST(ModelSortFilterProxy, DataChangesRefilterAndResortOnlyWhenNeeded) {
    auto list = listOf({1, 2, 3, 4});
    FilterProxy proxy;
    proxy.accept = [&list](int row, const ModelIndex&) {
        return list->data(list->index(row, 0), "display").toInt() < 10;
    };
    proxy.setSourceModel(list);
    proxy.sort(0, ModelBase::Ascending);
    Recorder recorder(proxy);
    list->setData(list->index(1, 0), 20, "display"); // now rejected
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"aboutToRemove 1-1", "removed 1-1"}));
    list->setData(list->index(1, 0), 5, "display"); // accepted again, sorted to the end
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"aboutToInsert 3-3", "inserted 3-3"}));
    list->setData(list->index(0, 0), 2, "display"); // still before 3
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"data 0-0"}));
    list->setData(list->index(0, 0), 9, "display"); // out of place
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"layout", "data 3-3"}));
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{2, 3, 1, 0}));
}

TEST(ModelSortFilterProxy, SourceRemovalsAreAnnouncedBeforeTheSourceRowsGo) {
    auto list = listOf({0, 1, 2, 3, 4});
    FilterProxy proxy(list);
    ASSERT_EQ(proxy.rowCount(), 5);
    std::vector<int> seenDuringRemoval;
    auto keep = proxy.rowsRemoved.connect(
        [&](const ModelIndex&, int, int) { seenDuringRemoval.push_back(list->rowCount()); });
    Recorder recorder(proxy);
    list->removeRows(1, 2);
    EXPECT_EQ(seenDuringRemoval, (std::vector<int>{5}));
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"aboutToRemove 1-2", "removed 1-2"}));
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(proxy.data(proxy.index(1, 0), "display").toInt(), 3);
}

TEST(ModelSortFilterProxy, ASourceResetExpiresPersistentIndexes) {
    auto list = listOf({0, 1, 2});
    FilterProxy proxy(list);
    const ModelIndexPersistent handle(proxy.index(1, 0));
    ASSERT_TRUE(handle.isValid());
    list->clear();
    EXPECT_FALSE(handle.isValid());
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST(ModelSortFilterProxy, RemovingSortedProxyRowsRemovesSourceRunsFromTheLast) {
    auto list = listOf({5, 4, 3, 2, 1, 0, 6, 7, 8});
    std::vector<std::pair<int, int>> calls;
    auto keep = list->rowsAboutToBeRemoved.connect(
        [&](const ModelIndex&, int first, int last) { calls.emplace_back(first, last - first + 1); });
    FilterProxy proxy(list);
    proxy.sort(0, ModelBase::Descending); // proxy rows 0..3 are source rows 8, 7, 6, 0
    ASSERT_EQ(sourceRows(proxy)[3], 0);
    ASSERT_TRUE(proxy.removeRows(1, 3));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{6, 2}, {0, 1}}));
    EXPECT_EQ(list->rowCount(), 6);
}

TEST(ModelSortFilterProxy, RemovingColumnsKeepsTheSortColumnOrTurnsSortingOff) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 3);
    tree->insertColumns(0, 3);
    for (int r = 0; r < 3; ++r) {
        tree->setData(tree->index(r, 0), r, "display");
        tree->setData(tree->index(r, 2), 10 - r, "display");
    }
    FilterProxy proxy(tree);
    proxy.sort(2, ModelBase::Ascending);
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{2, 1, 0}));
    tree->removeColumns(0, 1);
    EXPECT_EQ(proxy.sortColumn(), 1);
    tree->setData(tree->index(0, 1), 0, "display");
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0, 2, 1}));
    tree->removeColumns(1, 1);
    EXPECT_EQ(proxy.sortColumn(), -1);
}

TEST(ModelSortFilterProxy, ColumnsInsertedBeforeTheSortColumnKeepSortingWhenTheFirstRowIsHidden) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 3);
    tree->insertColumns(0, 2);
    for (int r = 0; r < 3; ++r)
        tree->setData(tree->index(r, 1), 10 - r, "display");
    tree->setData(tree->index(0, 0), std::string("hide"), "display");
    FilterProxy proxy;
    proxy.accept = [&tree](int row, const ModelIndex& parent) {
        return tree->data(tree->index(row, 0, parent), "display").toString() != "hide";
    };
    proxy.setSourceModel(tree);
    proxy.sort(1, ModelBase::Ascending);
    tree->insertColumns(0, 1);
    EXPECT_EQ(proxy.sortColumn(), 2);
    tree->setData(tree->index(1, 2), 20, "display");
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{2, 1}));
}

TEST(ModelSortFilterProxy, LayoutChangeBookkeepingKeepsHandlesOnTheirSourceCells) {
    auto list = listOf({"b", "a", "c"});
    FilterProxy proxy(list);
    const ModelIndexPersistent handle(proxy.index(0, 0));
    // A list's own sort is a layout change of the source: the proxy's handle stays on "b".
    list->sort(0, ModelBase::Ascending);
    EXPECT_EQ(handle.data("display").toString(), "b");
    EXPECT_EQ(handle.row(), 1);
}

TEST(ModelSortFilterProxy, RecursiveFilteringShowsParentsOfAcceptedChildrenOnly) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, 2);
    tree->insertColumns(0, 1);
    for (int r = 0; r < 2; ++r) {
        const ModelIndex top = tree->index(r, 0);
        tree->setData(top, std::string("no"), "display");
        tree->insertRows(0, 1, top);
        tree->insertColumns(0, 1, top);
        tree->setData(tree->index(0, 0, top), std::string(r == 0 ? "yes" : "no"), "display");
        const ModelIndex child = tree->index(0, 0, top);
        tree->insertRows(0, 1, child);
        tree->insertColumns(0, 1, child);
        tree->setData(tree->index(0, 0, child), std::string("yes"), "display");
    }
    FilterProxy proxy;
    proxy.setRecursiveFiltering(true);
    proxy.accept = [&tree](int row, const ModelIndex& parent) {
        return tree->data(tree->index(row, 0, parent), "display").toString() == "yes";
    };
    proxy.setSourceModel(tree);
    EXPECT_EQ(sourceRows(proxy), (std::vector<int>{0}));
}

} // namespace
} // namespace F2
