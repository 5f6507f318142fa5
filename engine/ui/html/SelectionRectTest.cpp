#include "engine/ui/html/SelectionRect.h"

#include "engine/ui/html/BlockRect.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

// Three rows of blocks 10 high at y 0, 10 and 20; a block at x 0 to 20 and one at x 50 to 70 on each.
TEST(SelectionRect, CoversWholeRowsBetweenThePointsAndTheTailAndHeadOfTheEndRows) {
    const auto block = [](float x, int row) {
        return BlockRect(x, 10.0f * static_cast<float>(row), 20.0f, 10.0f);
    };
    SelectionRect down;
    down.reset(55.0f, 5.0f);   // anchor in row 0 inside the right block
    down.moveTo(10.0f, 25.0f); // moving point in row 2 inside the left block
    EXPECT_FALSE(down.covers(block(0.0f, 0))) << "before the anchor on its row";
    EXPECT_TRUE(down.covers(block(50.0f, 0)));
    EXPECT_TRUE(down.covers(block(0.0f, 1)));
    EXPECT_TRUE(down.covers(block(50.0f, 1)));
    EXPECT_TRUE(down.covers(block(0.0f, 2)));
    EXPECT_FALSE(down.covers(block(50.0f, 2))) << "after the moving point on its row";

    // Dragging back above the anchor takes the other ends.
    SelectionRect up;
    up.reset(10.0f, 25.0f);
    up.moveTo(55.0f, 5.0f);
    EXPECT_FALSE(up.covers(block(0.0f, 0)));
    EXPECT_TRUE(up.covers(block(50.0f, 0)));
    EXPECT_TRUE(up.covers(block(0.0f, 2)));
    EXPECT_FALSE(up.covers(block(50.0f, 2)));

    // Within one row only what the horizontal span touches.
    SelectionRect row;
    row.reset(15.0f, 15.0f);
    row.moveTo(52.0f, 15.0f);
    EXPECT_TRUE(row.covers(block(0.0f, 1)));
    EXPECT_TRUE(row.covers(block(50.0f, 1)));
    EXPECT_FALSE(row.covers(BlockRect(80.0f, 10.0f, 5.0f, 10.0f)));
    EXPECT_FALSE(row.covers(block(0.0f, 0)));
}

TEST(SelectionRect, IsTinyWithinThreeUnitsOnBothAxes) {
    SelectionRect selection;
    selection.reset(10.0f, 10.0f);
    selection.moveTo(12.0f, 12.0f);
    EXPECT_TRUE(selection.isTiny());
    selection.moveTo(13.0f, 10.0f);
    EXPECT_FALSE(selection.isTiny());
    EXPECT_EQ(selection.left(), 10.0f);
    EXPECT_EQ(selection.right(), 13.0f);
}

} // namespace
} // namespace F2::html
