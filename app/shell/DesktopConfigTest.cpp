#include "app/shell/DesktopConfig.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(DesktopConfigTest, RoundTrip) {
    DesktopConfig config;
    config.x = -10;
    config.y = 20;
    config.width = 1024;
    config.height = 700;
    config.maximized = true;
    config.fullScreen = false;
    const auto read = DesktopConfig::parse(config.toJson());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->hasGeometry);
    EXPECT_EQ(read->x, -10);
    EXPECT_EQ(read->y, 20);
    EXPECT_EQ(read->width, 1024);
    EXPECT_EQ(read->height, 700);
    EXPECT_TRUE(read->maximized);
    EXPECT_FALSE(read->fullScreen);
}

TEST(DesktopConfigTest, DamagedFiles) {
    EXPECT_FALSE(DesktopConfig::parse(""));
    EXPECT_FALSE(DesktopConfig::parse("{\"x\":1,"));
    EXPECT_FALSE(DesktopConfig::parse("[1,2,3,4]"));

    // A partial or wrongly typed geometry is not used; the flags still are.
    const auto partial =
        DesktopConfig::parse(R"({"x":1,"y":"2","width":800,"height":600,"fullscreen":true})");
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->hasGeometry);
    EXPECT_TRUE(partial->fullScreen);

    const auto empty = DesktopConfig::parse(R"({"x":0,"y":0,"width":0,"height":600})");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasGeometry);
}

} // namespace
} // namespace F2
