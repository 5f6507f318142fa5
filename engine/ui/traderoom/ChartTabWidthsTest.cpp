#include "engine/ui/traderoom/ChartTabWidths.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(ChartTabWidthsTest, TheSlotsShareTheBarAndKeepRoomForTheTabUnderThePointer) {
    struct Case {
        float width;
        int tabs;
        float tab;
        float hovered;
    };
    const Case cases[] = {
        {1200.0f, 5, 146.0f, 146.0f},   // room for all: full slots
        {400.0f, 5, 72.0f, 112.0f},     // (400 - 112) / 4
        {400.0f, 25, 12.0f, 42.0f},     // below 20: the hovered tab keeps 30
        {300.0f, 7, 31.333334f, 82.0f}, // below 40: it keeps 70
        {400.0f, 1, 146.0f, 146.0f},    // one tab: the rest undivided, capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " px, " << c.tabs << " tabs");
        const ChartTabSlots slots = chartTabSlots(c.width, c.tabs);
        EXPECT_FLOAT_EQ(slots.tab, c.tab);
        EXPECT_FLOAT_EQ(slots.hoveredTab, c.hovered);
    }
}

TEST(ChartTabWidthsTest, ANewTabIsBuiltAtTheFixedWidth) {
    EXPECT_EQ(chartTabAttributes(), "isVisible=false; h=48; y=12; margin=12,0,0,0; w=134; zindex=99;");
}

} // namespace
} // namespace F2
