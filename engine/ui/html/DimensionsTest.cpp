#include "engine/ui/html/Dimensions.h"

#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(Dimensions, DerivesTheBoxesFromContentPaddingBorderAndMargin) {
    Dimensions box;
    StyleRect& content = *box.content();
    content.setX(100.0f);
    content.setY(200.0f);
    content.setWidth(50.0f);
    content.setHeight(20.0f);
    // Per side (top, right, bottom, left): margin 1 2 3 4, border 10 20 30 40, padding 100 200 300 400.
    for (int side = 0; side < 4; ++side) {
        box.margin()->setComputed(side, static_cast<float>(side + 1));
        box.borderWidths()->setComputed(side, 10.0f * static_cast<float>(side + 1));
        box.padding()->setComputed(side, 100.0f * static_cast<float>(side + 1));
    }
    EXPECT_EQ(box.leftOffsets(), 444.0f);
    EXPECT_EQ(box.rightOffsets(), 222.0f);
    EXPECT_EQ(box.topOffsets(), 111.0f);
    EXPECT_EQ(box.horizontalOffsets(), 666.0f);
    EXPECT_EQ(box.outerWidth(), 716.0f);
    EXPECT_EQ(box.outerHeight(), 20.0f + 111.0f + 333.0f);
    EXPECT_EQ(box.topPaddingBorder(), 110.0f);
    EXPECT_EQ(box.verticalPaddingBorder(), 440.0f);

    const BlockRect border = box.borderBox();
    EXPECT_EQ(border.x(), 100.0f - 440.0f);
    EXPECT_EQ(border.y(), 200.0f - 110.0f);
    EXPECT_EQ(border.width(), 50.0f + 440.0f + 220.0f);
    EXPECT_EQ(border.height(), 20.0f + 440.0f);
    const BlockRect margin = box.marginBox();
    EXPECT_EQ(margin.x(), 100.0f - 444.0f);
    EXPECT_EQ(margin.y(), 200.0f - 111.0f);
    EXPECT_EQ(margin.width(), 716.0f);
    const BlockRect horizontal = box.horizontalMarginBox();
    EXPECT_EQ(horizontal.y(), 200.0f);
    EXPECT_EQ(horizontal.height(), 20.0f);
    EXPECT_EQ(horizontal.width(), 716.0f);
}

} // namespace
} // namespace F2::html
