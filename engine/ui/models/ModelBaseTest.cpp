#include "engine/ui/models/ModelBase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// A two-level grid: rows of the root, each with its own rows; every index points at its parent's node.
class GridModel final : public ModelBase {
public:
    struct Node {
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> rows;
    };

    GridModel(int rows, int columns)
        : m_columns(columns) {
        addRows(&m_root, 0, rows);
    }

    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override {
        const Node* node = nodeOf(parent);
        if (!node || row < 0 || column < 0 || row >= int(node->rows.size()) || column >= m_columns)
            return ModelIndex();
        return createIndex(row, column, node);
    }
    ModelIndex parent(const ModelIndex& index) const override {
        if (!checkIndex(index))
            return ModelIndex();
        const auto* node = static_cast<const Node*>(index.internalPointer());
        if (node == &m_root)
            return ModelIndex();
        const Node* up = node->parent;
        for (int r = 0; r < int(up->rows.size()); ++r)
            if (up->rows[r].get() == node)
                return createIndex(r, 0, up);
        return ModelIndex();
    }
    int rowCount(const ModelIndex& parent) const override {
        const Node* node = nodeOf(parent);
        return node ? int(node->rows.size()) : 0;
    }
    int columnCount(const ModelIndex&) const override { return m_columns; }
    ModelValue data(const ModelIndex& index, std::string_view) const override {
        return checkIndex(index) ? ModelValue(index.row()) : ModelValue();
    }

    bool insertRows(int row, int count, const ModelIndex& parent) override {
        beginInsertRows(parent, row, row + count - 1);
        addRows(nodeOf(parent), row, count);
        endInsertRows(parent, row, row + count - 1);
        return true;
    }
    bool removeRows(int row, int count, const ModelIndex& parent) override {
        beginRemoveRows(parent, row, row + count - 1);
        auto& rows = nodeOf(parent)->rows;
        rows.erase(rows.begin() + row, rows.begin() + row + count);
        endRemoveRows(parent, row, row + count - 1);
        return true;
    }
    bool removeColumns(int column, int count, const ModelIndex& parent) override {
        beginRemoveColumns(parent, column, column + count - 1);
        m_columns -= count;
        endRemoveColumns(parent, column, column + count - 1);
        return true;
    }
    bool moveRows(const ModelIndex& sourceParent, int row, int count, const ModelIndex& destinationParent,
                  int destination) override {
        if (!beginMoveRows(sourceParent, row, row + count - 1, destinationParent, destination))
            return false;
        auto& from = nodeOf(sourceParent)->rows;
        std::vector<std::unique_ptr<Node>> block;
        for (int i = 0; i < count; ++i)
            block.push_back(std::move(from[row + i]));
        from.erase(from.begin() + row, from.begin() + row + count);
        Node* to = nodeOf(destinationParent);
        if (to == nodeOf(sourceParent) && destination > row)
            destination -= count;
        for (auto& moved : block)
            moved->parent = to;
        to->rows.insert(to->rows.begin() + destination, std::make_move_iterator(block.begin()),
                        std::make_move_iterator(block.end()));
        endMoveRows(sourceParent, row, row + count - 1, destinationParent, destination);
        return true;
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

    Node* nodeOf(const ModelIndex& index) const {
        if (!index.isValid())
            return const_cast<Node*>(&m_root);
        if (index.model() != this)
            return nullptr;
        auto* up = static_cast<Node*>(index.internalPointer());
        return up->rows[index.row()].get();
    }

private:
    static void addRows(Node* node, int row, int count) {
        for (int i = 0; i < count; ++i) {
            auto made = std::make_unique<Node>();
            made->parent = node;
            node->rows.insert(node->rows.begin() + row + i, std::move(made));
        }
    }

    Node m_root;
    int m_columns;
};

std::vector<int> rowsOf(const std::vector<ModelIndexPersistent>& handles) {
    std::vector<int> rows;
    for (const auto& handle : handles)
        rows.push_back(handle.row());
    return rows;
}

TEST(ModelBase, InsertingShiftsHandlesAtAndBelowTheFirstRowOfThatParentOnly) {
    GridModel model(6, 2);
    model.insertRows(0, 3, model.index(2, 0));
    const ModelIndexPersistent child(model.index(2, 0, model.index(2, 0)));
    std::vector<ModelIndexPersistent> handles{model.index(1, 0), model.index(2, 1), model.index(5, 0)};
    int about = 0;
    auto keep = model.rowsAboutToBeInserted.connect([&](const ModelIndex&, int, int) { ++about; });
    model.insertRows(2, 3, ModelIndex());
    EXPECT_EQ(rowsOf(handles), (std::vector<int>{1, 5, 8}));
    EXPECT_EQ(handles[1].column(), 1);
    EXPECT_EQ(child.row(), 2);
    EXPECT_EQ(child.parent().row(), 5);
    // Appending moves nothing.
    model.insertRows(model.rowCount(ModelIndex()), 1, ModelIndex());
    EXPECT_EQ(rowsOf(handles), (std::vector<int>{1, 5, 8}));
    EXPECT_EQ(about, 2);
}

TEST(ModelBase, RemovingExpiresHandlesInsideTheRangeAndTheirDescendants) {
    GridModel model(8, 3);
    model.insertRows(0, 2, model.index(3, 0));
    model.insertRows(0, 2, model.index(6, 0));
    const ModelIndexPersistent inside(model.index(3, 0));
    const ModelIndexPersistent below(model.index(6, 2));
    const ModelIndexPersistent childInside(model.index(1, 0, model.index(3, 0)));
    const ModelIndexPersistent childBelow(model.index(1, 1, model.index(6, 0)));
    model.removeRows(2, 3, ModelIndex());
    EXPECT_FALSE(inside.isValid());
    EXPECT_EQ(inside.row(), -1);
    EXPECT_FALSE(childInside.isValid());
    EXPECT_EQ(below.row(), 3);
    EXPECT_EQ(below.column(), 2);
    EXPECT_EQ(childBelow.row(), 1);
    EXPECT_EQ(childBelow.column(), 1);
    EXPECT_EQ(childBelow.parent().row(), 3);

    const ModelIndexPersistent cell(model.index(1, 2));
    model.removeColumns(0, 1, ModelIndex());
    EXPECT_EQ(cell.column(), 1);
}

TEST(ModelBase, MovesAreRefusedOntoOrIntoThemselvesAndCarryHandles) {
    GridModel model(6, 1);
    int announced = 0;
    auto keep = model.rowsAboutToBeMoved.connect([&](auto&&...) { ++announced; });
    for (int destination : {0, 1, 2})
        EXPECT_FALSE(model.moveRows(ModelIndex(), 0, 2, ModelIndex(), destination)) << destination;
    model.insertRows(0, 1, model.index(0, 0));
    EXPECT_FALSE(model.moveRows(ModelIndex(), 0, 2, model.index(0, 0), 0));
    EXPECT_EQ(announced, 0);

    std::vector<ModelIndexPersistent> handles;
    for (int r = 0; r < 5; ++r)
        handles.emplace_back(model.index(r, 0));
    ASSERT_TRUE(model.moveRows(ModelIndex(), 0, 2, ModelIndex(), 5));
    EXPECT_EQ(rowsOf(handles), (std::vector<int>{3, 4, 0, 1, 2}));

    // Across parents: the moved row lands under row 0 (which was row 2 before the move).
    const ModelIndexPersistent moved(model.index(4, 0));
    const ModelIndexPersistent after(model.index(5, 0));
    const ModelIndexPersistent target(model.index(0, 0));
    ASSERT_TRUE(model.moveRows(ModelIndex(), 4, 1, target.index(), 0));
    EXPECT_EQ(moved.row(), 0);
    EXPECT_EQ(moved.parent(), target.index());
    EXPECT_EQ(after.row(), 4);
}

TEST(ModelBase, ResetExpiresEveryHandleAndSharedEntriesAreCounted) {
    auto model = std::make_shared<GridModel>(3, 1);
    auto first = std::make_unique<ModelIndexPersistent>(model->index(1, 0));
    ModelIndexPersistent second(model->index(1, 0));
    EXPECT_EQ(model->persistentIndexList().size(), 1u);
    first.reset();
    EXPECT_TRUE(second.isValid());
    ModelIndexPersistent copy = second;
    model->reset();
    EXPECT_EQ(second.row(), -1);
    EXPECT_FALSE(second.index().isValid());
    EXPECT_EQ(second, copy);
    EXPECT_EQ(second, ModelIndex());
    EXPECT_FALSE(model->hasPersistentIndexes());

    // A handle that outlives its model is expired.
    ModelIndexPersistent outliving(model->index(2, 0));
    model.reset();
    EXPECT_FALSE(outliving.isValid());
    EXPECT_EQ(outliving.model(), nullptr);
}

TEST(ModelBase, IndexBasics) {
    GridModel model(3, 2);
    const ModelIndex cell = model.index(1, 1);
    EXPECT_EQ(cell.sibling(1, 1), cell);
    EXPECT_EQ(cell.sibling(2, 0), model.index(2, 0));
    EXPECT_EQ(ModelIndex().sibling(0, 0), ModelIndex());
    EXPECT_TRUE(ModelIndex().data("display").isEmpty());
    EXPECT_EQ(model.columnByName("price"), -1);
    EXPECT_TRUE(model.hasIndex(2, 1));
    EXPECT_FALSE(model.hasIndex(3, 0));
    EXPECT_EQ(ModelIndexHash()(cell), ModelIndexHash()(model.index(1, 1)));
    std::vector<ModelIndexPersistent> list;
    EXPECT_TRUE(persistentListInsertUnique(list, cell));
    EXPECT_FALSE(persistentListInsertUnique(list, cell));
    EXPECT_TRUE(persistentListRemove(list, cell));
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace F2
