#include "engine/ui/itemviews/ViewScroller.h"

#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

class ViewScrollerTest : public test::ItemViewFixture {
protected:
    ViewItemsList* makeNumbered(int count) {
        auto model = std::make_shared<ModelItemsList>();
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back(std::to_string(i));
        model->setTexts(texts, "display");
        return makeList(model);
    }
};

TEST_F(ViewScrollerTest, VelocityDecaysByAQuarterAFrameUntilBelowOnePixel) {
    ViewItemsList* list = makeNumbered(10);
    ViewScroller& scroller = *list->scroller();
    const struct {
        float decrease;
        float before;
        float after;
    } cases[] = {{0.5f, 0.9f, 0.0f},
                 {0.5f, 10.0f, 7.5f},
                 {0.5f, -10.0f, -7.5f},
                 {3.0f, 10.0f, 0.0f},
                 {0.0f, 4.0f, 4.0f}};
    for (const auto& c : cases) {
        scroller.setDecrease(c.decrease);
        scroller.velocity = {c.before, c.before};
        scroller.update();
        EXPECT_EQ(scroller.velocity.x, c.after) << c.decrease << " " << c.before;
        EXPECT_EQ(scroller.velocity.y, c.after) << c.decrease << " " << c.before;
    }
}

TEST_F(ViewScrollerTest, TheWheelStepsAlongTheModesAxisUpToTheLargestStep) {
    ViewItemsList* list = makeNumbered(10);
    ViewScroller& scroller = *list->scroller();
    const struct {
        int mode;
        float step;
        vec2f velocity;
    } cases[] = {{ViewScroller::Vertical, 3.0f, {0.0f, -6.0f}},
                 {ViewScroller::Vertical, 20.0f, {0.0f, -10.0f}},
                 {ViewScroller::Both, 20.0f, {0.0f, -10.0f}},
                 {ViewScroller::Horizontal, 20.0f, {-10.0f, 0.0f}},
                 {ViewScroller::None, 20.0f, {0.0f, 0.0f}}};
    for (const auto& c : cases) {
        scroller.setMode(c.mode);
        scroller.stop();
        scroller.addWheel(c.step, -2.0f);
        EXPECT_EQ(scroller.velocity, c.velocity) << c.mode << " " << c.step;
    }
    scroller.setMaxStep(-1.0f);
    EXPECT_EQ(scroller.maxStep(), 0.0f);
}

TEST_F(ViewScrollerTest, BarsShowOnlyWhereTheContentIsLargerAndScrollTheView) {
    ViewItemsList* list = makeNumbered(100);
    drawn();
    ViewScroller& scroller = *list->scroller();
    UIScrollBar* bar = scroller.verticalBar();
    EXPECT_EQ(bar->x(), 193.0f);
    EXPECT_EQ(bar->height(), 300.0f);
    EXPECT_FALSE(scroller.dispatchMouse({20.0f, 100.0f}, ViewScroller::Hover));
    EXPECT_TRUE(scroller.dispatchMouse({196.0f, 150.0f}, ViewScroller::Hover));
    EXPECT_TRUE(scroller.dispatchMouse({196.0f, 300.0f}, ViewScroller::Press));
    EXPECT_EQ(list->visibleRect().y0, 1700.0f) << "a press at the bar's end scrolls to the end";
    EXPECT_TRUE(scroller.dispatchMouse({100.0f, 0.0f}, ViewScroller::Drag))
        << "the held bar follows the pointer";
    EXPECT_EQ(list->visibleRect().y0, 0.0f);
    EXPECT_TRUE(scroller.dispatchMouse({196.0f, 0.0f}, ViewScroller::Release));
    list->setAttribute("scrollbarWidth", "11");
    EXPECT_EQ(list->getAttribute("scrollbarWidth"), "11");

    ViewItemsList* shortList = makeNumbered(5);
    drawn();
    EXPECT_FALSE(shortList->scroller()->dispatchMouse({196.0f, 50.0f}, ViewScroller::Press))
        << "content that fits has no bar to press";
}

TEST_F(ViewScrollerTest, AutomationCommandsScrollAndPage) {
    ViewItemsList* list = makeNumbered(100);
    drawn();
    EXPECT_EQ(list->automationCommand(4), false) << "page left at the left edge";
    EXPECT_EQ(list->automationCommand(7), true);
    EXPECT_EQ(list->visibleRect().y0, 300.0f);
    EXPECT_EQ(list->automationCommand(1), true);
    EXPECT_EQ(list->visibleRect().y0, 1700.0f);
    EXPECT_EQ(list->automationCommand(7), false) << "page down at the end";
    EXPECT_EQ(list->automationCommand(6), true);
    EXPECT_EQ(list->visibleRect().y0, 1400.0f);
    EXPECT_EQ(list->automationCommand(0), true);
    EXPECT_EQ(list->visibleRect().y0, 0.0f);
    EXPECT_EQ(list->automationCommand(8), std::nullopt);
}

} // namespace
} // namespace F2
