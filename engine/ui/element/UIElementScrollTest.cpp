#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace F2 {
namespace {

class UIElementScrollTest : public test::ElementFixture {
protected:
    // A vertically scrolling list 100 high whose content is `content` high, with a scroll bar unless asked,
    // laid out and drawn unless asked.
    UIElement* list(float content, bool withBar = true, bool drawn = true) {
        UIElement* view = add(root, 10, 10, 200, 100, "list");
        view->setAttribute("scroll", "vertical");
        add(view, 0, 0, 200, content, "content");
        if (withBar) {
            auto* bar = new UIScrollBar(UIScrollBar::Vertical);
            bar->setSize(10, 100);
            root->appendChild(bar);
            view->attachScrollBar(bar);
        }
        if (drawn)
            drawFrame();
        return view;
    }
    // Where the thumb of an element's bar stands, as a fraction of its travel.
    static float thumbFraction(UIElement* view) {
        UIScrollBar* bar = view->verticalScrollBar();
        UIElement* thumb = bar->thumb();
        return thumb->y() / (bar->getHeight() - thumb->getHeight());
    }
    bool wheel(float delta, float x = 50, float y = 50) {
        MVTouchState::instance()->m_wheelDelta = delta;
        return root->routePointerEvent(x, y, PointerWheel, 0, 1);
    }
    void inertiaFrame(std::int64_t ms = 16) {
        env.advance(ms);
        UIElement::updateTree(root);
    }
};

TEST_F(UIElementScrollTest, FractionsScrollWithinTheOverflow) {
    UIElement* view = list(300);
    view->scrollToFractionY(1.0);
    EXPECT_EQ(view->scrollOffsetY(), -200.0f);
    view->scrollToFractionY(0.25);
    EXPECT_EQ(view->scrollOffsetY(), -50.0f);
    view->scrollToFractionY(3.0);
    EXPECT_EQ(view->scrollOffsetY(), -200.0f);

    UIElement* shortList = add(root, 300, 10, 100, 100);
    shortList->setAttribute("scroll", "vertical");
    add(shortList, 0, 0, 100, 40);
    shortList->scrollToFractionY(0.7);
    EXPECT_EQ(shortList->scrollOffsetY(), 0.0f);
}

TEST_F(UIElementScrollTest, FractionsThatAreNotFiniteAreRefusedWithALogLine) {
    UIElement* view = add(root, 10, 10, 100, 100, "grid");
    view->setAttribute("scroll", "both");
    add(view, 0, 0, 300, 300, "content");
    drawFrame();
    view->scrollToFractionX(0.5);
    view->scrollToFractionY(0.5);
    ASSERT_EQ(view->scrollOffsetX(), -100.0f);
    ASSERT_EQ(view->scrollOffsetY(), -100.0f);
    for (const double fraction :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        test::LogCapture log;
        view->scrollToFractionX(fraction);
        view->scrollToFractionY(fraction);
        EXPECT_EQ(view->scrollOffsetX(), -100.0f) << fraction;
        EXPECT_EQ(view->scrollOffsetY(), -100.0f) << fraction;
        EXPECT_EQ(log.warnings().size(), 2u) << fraction;
    }
    view->scrollToFractionX(1.0);
    view->scrollToFractionY(0.0);
    EXPECT_EQ(view->scrollOffsetX(), -200.0f);
    EXPECT_EQ(view->scrollOffsetY(), 0.0f);
}

// A list scrolled as soon as it is made, before any layout has measured its content, keeps the scroll
// through its first layout unless the content turns out to fit; the bar then shows where it stands.
TEST_F(UIElementScrollTest, AScrollBeforeTheFirstLayoutIsKeptUnlessTheContentFits) {
    struct Case {
        float content;
        float kept;
        bool barEnabled;
    };
    for (const Case& c : {Case{300, -120, true}, Case{80, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "content " << c.content);
        UIElement* view = list(c.content, true, false);
        view->setScrollOffset(0, -120);
        drawFrame();
        EXPECT_EQ(view->scrollOffsetY(), c.kept);
        EXPECT_EQ(view->verticalScrollBar()->isEnabled(), c.barEnabled);
        if (c.barEnabled)
            EXPECT_FLOAT_EQ(thumbFraction(view), 0.6f);
    }
}

// Whoever sets the offset (a list bringing an item into view, a scroll animation) moves the thumb with it at
// once, not at the next wheel, drag or layout.
TEST_F(UIElementScrollTest, SettingTheOffsetMovesTheThumbAtOnce) {
    UIElement* view = list(300);
    for (const float offset : {-100.0f, -200.0f, -50.0f, 0.0f}) {
        view->setScrollOffset(0, offset);
        EXPECT_FLOAT_EQ(thumbFraction(view), -offset / 200.0f) << offset;
    }

    view->addAnimation(ScrollAnimation(400.0f, 0.0f, -200.0f).build());
    for (int step = 0; step < 3; ++step) {
        env.advance(100);
        view->advanceAnimations();
        ASSERT_LT(view->scrollOffsetY(), 0.0f);
        EXPECT_FLOAT_EQ(thumbFraction(view), -view->scrollOffsetY() / 200.0f) << "step " << step;
    }
}

TEST_F(UIElementScrollTest, TheWheelScrollsAndInertiaFadesWithTheFrames) {
    UIElement* view = list(300);
    EXPECT_TRUE(wheel(-1.0f));
    EXPECT_EQ(view->scrollOffsetY(), -5.0f);
    EXPECT_FLOAT_EQ(MVTouchState::instance()->m_scrollVelocityY, -5.0f);

    inertiaFrame();
    EXPECT_EQ(view->scrollOffsetY(), -10.0f) << "-5 + 0.9 x -5 = -9.5, rounded away from zero";
    float previous = view->scrollOffsetY();
    for (int i = 0; i < 100; ++i) {
        inertiaFrame();
        EXPECT_LE(view->scrollOffsetY(), 0.0f);
        EXPECT_GE(view->scrollOffsetY(), -200.0f);
        EXPECT_EQ(view->scrollOffsetY(), std::round(view->scrollOffsetY()));
        EXPECT_LE(view->scrollOffsetY(), previous);
        previous = view->scrollOffsetY();
    }
    EXPECT_LT(view->scrollOffsetY(), -10.0f);
    EXPECT_GT(view->scrollOffsetY(), -100.0f) << "the friction ends the motion";
}

TEST_F(UIElementScrollTest, TheWheelStopsAtTheEndsAndDoesNothingToContentThatFits) {
    UIElement* view = list(300);
    wheel(1.0f);
    EXPECT_EQ(view->scrollOffsetY(), 0.0f);
    for (int i = 0; i < 60; ++i)
        wheel(-1.0f);
    EXPECT_EQ(view->scrollOffsetY(), -200.0f);

    delete root;
    UIElement::deletePending();
    root = new UIElement();
    root->setSize(800, 600);
    UIElement* fits = list(80);
    EXPECT_FALSE(wheel(-1.0f));
    EXPECT_EQ(fits->scrollOffsetY(), 0.0f);
    fits->events().wheel.set([](UIElement*, float, float) { return true; });
    EXPECT_TRUE(wheel(-1.0f)) << "a wheel handler may consume it all the same";
}

TEST_F(UIElementScrollTest, InertiaNeedsScrollBarsAndAFreshScrollStep) {
    UIElement* bare = list(300, false);
    wheel(-1.0f);
    inertiaFrame();
    EXPECT_EQ(bare->scrollOffsetY(), -5.0f) << "no scroll bars: no inertia";

    delete root;
    UIElement::deletePending();
    root = new UIElement();
    root->setSize(800, 600);
    UIElement* view = list(300);
    MVTouchState::instance()->m_lastScrollTime = env.elapsedMs() - 2000;
    wheel(-1.0f);
    inertiaFrame();
    EXPECT_EQ(view->scrollOffsetY(), -5.0f) << "the wheel does not refresh the scroll time";
    EXPECT_EQ(MVTouchState::instance()->m_scrollVelocityY, 0.0f);

    view->scrollBy(0, 20);
    EXPECT_EQ(view->scrollOffsetY(), -25.0f);
    inertiaFrame(1200);
    EXPECT_EQ(view->scrollOffsetY(), -25.0f)
        << "more than a second since the last step stops vertical inertia";
    EXPECT_EQ(MVTouchState::instance()->m_scrollVelocityY, 0.0f);
}

TEST_F(UIElementScrollTest, DraggingContentPastTheEndsIsLimitedAndSuppressesTheClick) {
    UIElement* view = list(300);
    view->scrollBy(0, 500);
    EXPECT_EQ(view->scrollOffsetY(), -200.0f);
    view->scrollBy(0, -1000);
    EXPECT_EQ(view->scrollOffsetY(), 0.0f);

    int clicks = 0;
    view->findChild("content")->events().click.set([&](UIElement*) { return ++clicks > 0; });
    root->routePointerEvent(50, 50, PointerPress, 0, 0);
    view->scrollBy(0, 3);
    root->routePointerEvent(50, 50, PointerRelease, 0, 0);
    EXPECT_EQ(clicks, 0) << "content moved under the pressed pointer";
    root->routePointerEvent(50, 50, PointerPress, 0, 0);
    root->routePointerEvent(50, 50, PointerRelease, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIElementScrollTest, SnappingGoesToWholeItems) {
    UIElement* strip = add(root, 0, 0, 250, 50);
    strip->setAttribute("scroll", "horizontal");
    strip->setAttribute("scrollAlign", "left");
    strip->setContentAlign(ContentStackHorizontal);
    for (int i = 0; i < 10; ++i)
        add(strip, 0, 0, 100, 50);
    root->updateLayout();
    struct Case {
        float from;
        int steps;
        float to;
    };
    for (const Case& c : {Case{-140, 0, -100}, Case{-160, 0, -200}, Case{-100, 1, -200}, Case{-10, -1, 0}}) {
        strip->setScrollOffset(c.from, 0);
        strip->snapScroll(c.steps);
        env.advance(500);
        strip->advanceAnimations();
        EXPECT_EQ(strip->scrollOffsetX(), c.to) << c.from << " by " << c.steps;
    }
}

TEST_F(UIElementScrollTest, SmallContentIsResetAndCentredWhenAsked) {
    UIElement* view = add(root, 0, 0, 200, 100);
    view->setAttribute("scroll", "vertical");
    view->setAttribute("scrollAlign", "center");
    add(view, 0, 0, 200, 40);
    view->setScrollOffset(0, -30);
    root->updateLayout();
    EXPECT_EQ(view->scrollOffsetY(), 30.0f);
    view->setAttribute("scrollAlign", "fixed");
    root->updateLayout();
    EXPECT_EQ(view->scrollOffsetY(), 0.0f);
}

} // namespace
} // namespace F2
