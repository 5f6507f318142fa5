#include "engine/ui/views/UIPanelSwitcher.h"

#include "engine/ui/views/testing/ViewTestHost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

class UIPanelSwitcherTest : public test::ViewFixture {};

TEST_F(UIPanelSwitcherTest, BackShowsThePreviousPanelSlidingInFromTheLeft) {
    UIElement* list = add(root, 0, 0, 400, 600, "list");
    UIElement* details = add(root, 0, 0, 400, 600, "details");
    list->setVisible(false);
    UIPanelSwitcher switcher;
    switcher.currentPanel = details;
    switcher.stack.push(list);
    std::vector<std::string> calls;
    auto record = [&calls](std::string what) {
        return [&calls, what](UIElement* panel) {
            calls.push_back(what + (panel ? " " + std::string(panel->name().view()) : std::string(" null")));
        };
    };
    switcher.leaveHandlers[details] = record("leave details");
    switcher.leaveHandlers[list] = record("leave list");
    switcher.enterHandlers[list] = record("enter list");
    switcher.onPanelChanged = record("changed");
    switcher.onPanelShown = record("shown");
    int keyboardHidden = 0;
    ViewHost::current().isVirtualKeyboardShown = [] { return true; };
    ViewHost::current().hideVirtualKeyboard = [&keyboardHidden] { ++keyboardHidden; };

    ASSERT_TRUE(switcher.back());
    EXPECT_EQ(calls, (std::vector<std::string>{"leave details null", "enter list null", "changed null",
                                               "shown list"}));
    EXPECT_EQ(switcher.topPanel, list);
    EXPECT_EQ(switcher.currentPanel, list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(keyboardHidden, 1);

    // The slide: 200 ms from 1500 units to the left, on the driven clock.
    EXPECT_FLOAT_EQ(list->x(), -1500.0f);
    frame(50);
    EXPECT_FLOAT_EQ(list->x(), -1125.0f);
    frame(100);
    EXPECT_FLOAT_EQ(list->x(), -375.0f);
    frame(50);
    EXPECT_FLOAT_EQ(list->x(), 0.0f);
    frame(50);
    EXPECT_FLOAT_EQ(list->x(), 0.0f);

    // Nothing left to go back to: the leave handler still hears of it, the panel stays.
    calls.clear();
    EXPECT_FALSE(switcher.back());
    EXPECT_EQ(calls, std::vector<std::string>{"leave list null"});
    EXPECT_EQ(switcher.topPanel, nullptr);
    EXPECT_EQ(switcher.currentPanel, list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(keyboardHidden, 1);
}

} // namespace
} // namespace F2
