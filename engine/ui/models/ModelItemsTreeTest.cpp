#include "engine/ui/models/ModelItemsTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

std::vector<std::string> names(const ModelItemsTree& model, const ModelIndex& parent) {
    std::vector<std::string> list;
    for (int r = 0; r < model.rowCount(parent); ++r)
        list.push_back(model.data(model.index(r, 0, parent), "display").toString());
    return list;
}

void name(ModelItemsTree& model, const ModelIndex& parent, const std::vector<std::string>& texts) {
    for (std::size_t r = 0; r < texts.size(); ++r)
        model.setData(model.index(static_cast<int>(r), 0, parent), texts[r], "display");
}

TEST(ModelItemsTree, RowsThenColumnsMakeTheGrid) {
    ModelItemsTree model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_FALSE(model.insertColumns(0, 2));
    ASSERT_TRUE(model.insertRows(0, 3));
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.index(1, 0).isValid());
    ASSERT_TRUE(model.insertColumns(0, 2));
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_TRUE(model.index(2, 1).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());

    const ModelIndex top = model.index(1, 0);
    ASSERT_TRUE(model.insertRows(0, 2, top));
    ASSERT_TRUE(model.insertColumns(0, 1, top));
    const ModelIndex child = model.index(1, 0, top);
    EXPECT_EQ(model.parent(child), top);
    EXPECT_FALSE(model.parent(top).isValid());

    int changes = 0;
    auto keep = model.dataChanged.connect([&](const ModelIndex&, const ModelIndex&) { ++changes; });
    EXPECT_FALSE(model.setData(ModelIndex(), 1, "display"));
    EXPECT_TRUE(model.setData(child, 1, "display"));
    EXPECT_TRUE(model.setData(child, 1, "display"));
    EXPECT_EQ(changes, 2);
    model.sort(0, ModelBase::Ascending);
}

TEST(ModelItemsTree, ANodeKeepsItsColumnsWhenItsLastRowGoes) {
    ModelItemsTree model;
    model.insertRows(0, 2);
    model.insertColumns(0, 2);
    int columnNotices = 0;
    auto keep = model.columnsAboutToBeRemoved.connect([&](const ModelIndex&, int, int) { ++columnNotices; });
    model.removeRows(0, 2);
    EXPECT_EQ(model.columnCount(), 2);
    ASSERT_TRUE(model.insertRows(0, 1));
    EXPECT_TRUE(model.index(0, 1).isValid());
    EXPECT_EQ(columnNotices, 0);
}

TEST(ModelItemsTree, AStaleIndexNeverReachesItsRemovedNode) {
    ModelItemsTree model;
    model.insertRows(0, 2);
    model.insertColumns(0, 1);
    const ModelIndex top = model.index(0, 0);
    model.insertRows(0, 1, top);
    model.insertColumns(0, 1, top);
    const ModelIndex child = model.index(0, 0, top);
    model.insertRows(0, 1, child);
    model.insertColumns(0, 1, child);
    const ModelIndex grandchild = model.index(0, 0, child);
    ASSERT_TRUE(model.removeRows(0, 1));
    for (const ModelIndex& stale : {top, child, grandchild}) {
        EXPECT_TRUE(model.data(stale, "display").isEmpty());
        EXPECT_EQ(model.rowCount(stale), 0);
        EXPECT_FALSE(model.index(0, 0, stale).isValid());
        EXPECT_FALSE(model.parent(stale).isValid());
        EXPECT_FALSE(model.setData(stale, 1, "display"));
        EXPECT_FALSE(model.insertRows(0, 1, stale));
    }
}

// Rows come and go one at a time (the freed nodes' addresses may be taken again by new ones) while one
// removed node is held by a caller past its removal: an index reads nothing once its row is removed, a new
// row's index reads its own node.
TEST(ModelItemsTree, RemovedRowsReadNothingWhileRowsComeAndGo) {
    ModelItemsTree model;
    model.insertRows(0, 50);
    model.insertColumns(0, 1);
    const ModelIndex heldIndex = model.index(3, 0);
    std::shared_ptr<ModelTreeItemBase> held = model.itemOf(heldIndex);
    for (int round = 0; round < 400; ++round) {
        const int row = round % 50;
        const ModelIndex gone = model.index(row, 0);
        ASSERT_TRUE(model.removeRows(row, 1));
        EXPECT_TRUE(model.data(gone, "display").isEmpty()) << round;
        EXPECT_EQ(model.itemOf(gone), nullptr) << round;
        if (held && round >= 3) {
            EXPECT_EQ(model.itemOf(heldIndex), nullptr) << round;
            EXPECT_EQ(model.rowCount(heldIndex), 0) << round;
        }
        ASSERT_TRUE(model.insertRows(row, 1));
        const ModelIndex fresh = model.index(row, 0);
        ASSERT_TRUE(model.setData(fresh, round, "display"));
        EXPECT_EQ(model.data(fresh, "display").toInt(-1), round);
        if (round == 200)
            held.reset();
    }
    EXPECT_EQ(model.rowCount(), 50);
}

TEST(ModelItemsTree, MovesCompleteOrChangeNothing) {
    ModelItemsTree model;
    model.insertRows(0, 3);
    model.insertColumns(0, 1);
    name(model, ModelIndex(), {"A", "B", "C"});
    ASSERT_TRUE(model.moveRows(ModelIndex(), 0, 1, ModelIndex(), 3));
    EXPECT_EQ(names(model, ModelIndex()), (std::vector<std::string>{"B", "C", "A"}));

    // A destination two columns wide cannot take rows one column wide: nothing moves, nothing is said.
    const ModelIndex wide = model.index(0, 0);
    model.insertRows(0, 1, wide);
    model.insertColumns(0, 2, wide);
    int moves = 0;
    auto keep = model.rowsAboutToBeMoved.connect([&](auto&&...) { ++moves; });
    EXPECT_FALSE(model.moveRows(ModelIndex(), 1, 1, wide, 0));
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(names(model, ModelIndex()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(model.moveColumns(wide, 0, 1, ModelIndex(), 0));
    EXPECT_EQ(model.columnCount(wide), 2);

    // Into an empty node: the moved row takes its new parent.
    const ModelIndex empty = model.index(1, 0);
    ASSERT_TRUE(model.moveRows(ModelIndex(), 2, 1, empty, 0));
    EXPECT_EQ(names(model, empty), (std::vector<std::string>{"A"}));
    EXPECT_EQ(model.parent(model.index(0, 0, empty)), model.index(1, 0));
    EXPECT_EQ(moves, 1);
}

} // namespace
} // namespace F2
