#include "engine/ui/models/ModelSelection.h"

#include "engine/ui/models/ModelItemsTree.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace F2 {
namespace {

std::shared_ptr<ModelItemsTree> grid(int rows, int columns) {
    auto model = std::make_shared<ModelItemsTree>();
    model->insertRows(0, rows);
    model->insertColumns(0, columns);
    return model;
}

using CellSet = std::set<std::pair<int, int>>;

CellSet selectedCells(const ModelSelection& selection, const ModelBase& model) {
    CellSet cells;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            if (selection.isSelected(model.index(r, c)))
                cells.emplace(r, c);
    return cells;
}

CellSet block(int top, int bottom, int left, int right) {
    CellSet cells;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            cells.emplace(r, c);
    return cells;
}

CellSet minus(CellSet a, const CellSet& b) {
    for (const auto& cell : b)
        a.erase(cell);
    return a;
}

TEST(ModelSelection, SelectingMergesTouchingRangesAndIgnoresCoveredOnes) {
    auto model = grid(10, 4);
    ModelSelection selection(model);
    int selectedSignals = 0;
    auto keep = selection.selected.connect([&](const ModelIndex&, const ModelIndex&) { ++selectedSignals; });
    selection.select(model->index(0, 0), model->index(2, 0));
    selection.select(model->index(5, 0), model->index(6, 0));
    selection.select(model->index(3, 0), model->index(4, 0));
    EXPECT_EQ(selection.ranges().size(), 1u);
    EXPECT_TRUE(selection.isSelectedRange(model->index(0, 0), model->index(6, 0)));
    selection.select(model->index(1, 0), model->index(2, 0));
    EXPECT_EQ(selectedSignals, 3);
    selection.select(model->index(0, 1), model->index(6, 1));
    EXPECT_EQ(selection.ranges().size(), 1u);
    // Two stored ranges that only together cover a query do not select it.
    selection.select(model->index(7, 0), model->index(7, 3));
    EXPECT_FALSE(selection.isSelectedRange(model->index(6, 0), model->index(7, 0)));
    selection.select(model->index(2, 0), model->index(1, 0)); // inverted: logged, nothing changes
    EXPECT_EQ(selection.ranges().size(), 2u);
}

TEST(ModelSelection, UnselectingTakesOutExactlyTheSharedCells) {
    struct Case {
        int top, bottom, left, right;
    };
    // The selected block is rows 2-5 by columns 0-3.
    for (const Case& cut : {Case{2, 2, 1, 1}, Case{3, 3, 0, 3}, Case{0, 9, 1, 2}, Case{1, 6, 3, 3},
                            Case{0, 9, 0, 3}, Case{3, 4, 5, 6}, Case{7, 8, 0, 3}, Case{4, 9, 2, 7}}) {
        auto model = grid(10, 8);
        ModelSelection selection(model);
        selection.select(model->index(2, 0), model->index(5, 3));
        selection.unselect(model->index(cut.top, cut.left), model->index(cut.bottom, cut.right));
        EXPECT_EQ(selectedCells(selection, *model),
                  minus(block(2, 5, 0, 3), block(cut.top, cut.bottom, cut.left, cut.right)))
            << cut.top << "-" << cut.bottom << " x " << cut.left << "-" << cut.right;
    }
}

TEST(ModelSelection, APieceInsideAnOverlappingRangeNeverShrinksThatRange) {
    auto model = grid(3, 3);
    ModelSelection selection(model);
    selection.select(model->index(0, 1), model->index(0, 2));
    selection.select(model->index(0, 1), model->index(1, 1));
    selection.unselect(model->index(1, 0), model->index(1, 2));
    EXPECT_EQ(selectedCells(selection, *model), (CellSet{{0, 1}, {0, 2}}));
}

TEST(ModelSelection, FollowingSelectionsShiftWithInsertsAndMovesOthersClear) {
    auto model = grid(12, 2);
    ModelSelection selection(model);
    selection.setFollowChanges(true);
    selection.select(model->index(0, 0), model->index(9, 1));
    model->insertRows(5, 2);
    EXPECT_EQ(selectedCells(selection, *model), minus(block(0, 11, 0, 1), block(5, 8, 0, 1)));

    // Rows inserted past the end of a selected block at the block's last row are not selected.
    auto small = grid(4, 1);
    ModelSelection growing(small);
    growing.setFollowChanges(true);
    growing.select(small->index(0, 0), small->index(3, 0));
    small->insertRows(3, 3);
    EXPECT_EQ(selectedCells(growing, *small), block(0, 2, 0, 0));

    ModelSelection moving(model);
    moving.setFollowChanges(true);
    moving.select(model->index(0, 0), model->index(3, 0));
    ASSERT_TRUE(model->moveRows(ModelIndex(), 1, 1, ModelIndex(), 6));
    EXPECT_EQ(selectedCells(moving, *model), (CellSet{{0, 0}, {1, 0}, {2, 0}, {5, 0}}));

    ModelSelection clearing(model);
    int unselectedSignals = 0;
    auto keep =
        clearing.unselected.connect([&](const ModelIndex&, const ModelIndex&) { ++unselectedSignals; });
    clearing.select(model->index(0, 0), model->index(1, 0));
    clearing.select(model->index(4, 1), model->index(5, 1));
    model->removeRows(10, 1);
    EXPECT_TRUE(clearing.ranges().empty());
    EXPECT_EQ(unselectedSignals, 2);
}

TEST(ModelSelection, ASelectionOutlivingItsModelDoesNothing) {
    auto model = grid(3, 1);
    ModelSelection selection(model);
    selection.select(model->index(0, 0));
    const ModelIndex stale = model->index(1, 0);
    model.reset();
    selection.select(stale);
    selection.clear();
    EXPECT_FALSE(selection.isSelected(stale));
}

} // namespace
} // namespace F2
