#include "engine/ui/html/BlockRect.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(BlockRect, ContainsWithItsEdgesAndUnites) {
    BlockRect rect(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(rect.right(), 40.0f);
    EXPECT_EQ(rect.bottom(), 60.0f);
    EXPECT_TRUE(rect.contains(10.0f, 20.0f));
    EXPECT_TRUE(rect.contains(40.0f, 60.0f));
    EXPECT_FALSE(rect.contains(40.5f, 30.0f));
    EXPECT_TRUE(rect.containsRect(BlockRect(10.0f, 20.0f, 30.0f, 40.0f)));
    EXPECT_FALSE(rect.containsRect(BlockRect(15.0f, 25.0f, 30.0f, 10.0f)));
    EXPECT_TRUE(BlockRect(0.0f, 0.0f, 0.0f, 5.0f).isEmpty());

    rect.unite(BlockRect(0.0f, 50.0f, 5.0f, 20.0f));
    EXPECT_EQ(rect.x(), 0.0f);
    EXPECT_EQ(rect.y(), 20.0f);
    EXPECT_EQ(rect.right(), 40.0f);
    EXPECT_EQ(rect.bottom(), 70.0f);
    rect.setRight(10.0f);
    EXPECT_EQ(rect.width(), 10.0f);
}

} // namespace
} // namespace F2::html
