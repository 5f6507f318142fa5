#include "engine/ui/widgets/UIScrollBar.h"

#include "engine/ui/layout/testing/PointerFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace F2 {
namespace {

// Bars with the thumb made in code (10 long, as a template's thumb would be), driven by the pointer through
// the input state, the router and the touch state's listeners, and by frames of the test's clock.
class ScrollBarTest : public test::PointerFixture {
protected:
    UIScrollBar* bar(std::int32_t orientation, float x, float y, float w, float h) {
        auto* made = new UIScrollBar(orientation);
        made->setPosition(x, y);
        made->setSize(w, h);
        root->appendChild(made);
        return made;
    }
    // Frames of 16 ms until `ms` have passed, each ending the router's frame (where hover ends).
    void run(std::int64_t ms) {
        for (; ms > 16; ms -= 16) {
            frame(16);
            router.endFrame();
        }
        frame(ms);
        router.endFrame();
    }
};

TEST_F(ScrollBarTest, ThumbLengthAndPlaceFollowPageSizeAndFraction) {
    UIScrollBar* vertical = bar(UIScrollBar::Vertical, 0, 0, 20, 200);
    UIScrollBar* horizontal = bar(UIScrollBar::Horizontal, 0, 300, 400, 20);
    struct Case {
        double viewport;
        double content;
        double fraction;
        float length;
        float at;
    };
    const Case verticalCases[] = {
        {100, 400, 0.5, 50, 75},     {100, 400, 1.5, 50, 225}, // not clamped: outside the bar
        {100, 50, 0.5, 200, 0},                                // content that fits: the whole bar
        {100, 100000, 1.0, 10, 190}, {0, 400, 0.0, 10, 0},     // no viewport: the shortest thumb
    };
    for (const Case& c : verticalCases) {
        SCOPED_TRACE(testing::Message() << c.viewport << " / " << c.content << " at " << c.fraction);
        vertical->setPageSize(c.viewport, c.content);
        vertical->setFraction(c.fraction);
        EXPECT_FLOAT_EQ(vertical->thumb()->height(), c.length);
        EXPECT_FLOAT_EQ(vertical->thumb()->y(), c.at);
    }
    horizontal->setPageSize(100, 400);
    horizontal->setFraction(0.25);
    EXPECT_FLOAT_EQ(horizontal->thumb()->width(), 100.0f);
    EXPECT_FLOAT_EQ(horizontal->thumb()->x(), 75.0f);
    EXPECT_FLOAT_EQ(horizontal->thumb()->height(), 5.0f) << "the cross extent stays";

    // While the bar fills an auto-sized parent that has not been laid out, nothing moves.
    auto* holder = new UIElement();
    holder->setHeightMode(SizeAuto);
    root->appendChild(holder);
    auto* unsettled = new UIScrollBar(UIScrollBar::Vertical);
    unsettled->setHeightMode(SizeFill);
    holder->appendChild(unsettled);
    unsettled->setPageSize(100, 400);
    unsettled->setFraction(1.0);
    EXPECT_FLOAT_EQ(unsettled->thumb()->height(), 10.0f);
    EXPECT_FLOAT_EQ(unsettled->thumb()->y(), 0.0f);
}

TEST_F(ScrollBarTest, AnAttachedBarScrollsItsElementToTheFractionOfTheDrag) {
    UIElement* view = add(root, 10, 10, 200, 100, "list");
    view->setAttribute("scroll", "vertical");
    add(view, 0, 0, 200, 500, "content");
    UIScrollBar* attached = bar(UIScrollBar::Vertical, 220, 10, 20, 100);
    view->attachScrollBar(attached);
    EXPECT_EQ(attached->scrolledElement(), view);
    frame(0);
    EXPECT_FLOAT_EQ(attached->thumb()->height(), 20.0f);

    const struct {
        float pointerY;
        float thumbY;
        float offset;
    } steps[] = {
        {60, 40, -200},  // the thumb's centre on the pointer: 40 of 80 travel
        {30, 10, -50},   //
        {-50, 0, 0},     // above the bar: the top
        {400, 80, -400}, // below it: the end
    };
    press(230, 60);
    EXPECT_TRUE(attached->isPressed());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pointerY);
        dragTo(230, step.pointerY);
        EXPECT_FLOAT_EQ(attached->thumb()->y(), step.thumbY);
        EXPECT_FLOAT_EQ(view->scrollOffsetY(), step.offset);
    }
    release(230, 400);
    EXPECT_FALSE(attached->isPressed());
    dragTo(230, 20);
    EXPECT_FLOAT_EQ(attached->thumb()->y(), 80.0f) << "moves without a press do nothing";

    // A thumb as long as the bar scrolls nothing.
    attached->setPageSize(100, 100);
    press(230, 50);
    dragTo(230, 90);
    EXPECT_FLOAT_EQ(view->scrollOffsetY(), -400.0f);
    release(230, 90);
}

TEST_F(ScrollBarTest, AFreeBarReportsTheThumbsFractionAndTwoBarsKeepToTheirOwnDrags) {
    // The owner draws its bars in its own coordinates: here at x 0 of an owner whose origin is at (100, 50)
    // of the window, and forwards its presses to the bar.
    UIElement* owner = add(root, 100, 50, 300, 100, "owner");
    auto* free = new UIScrollBar(UIScrollBar::Horizontal);
    free->setSize(300, 20);
    std::unique_ptr<UIScrollBar> keep(free);
    free->setDragOrigin({100, 50});
    free->setPageSize(100, 200);
    UIScrollBar* other = bar(UIScrollBar::Horizontal, 100, 300, 300, 20);
    other->setPageSize(100, 200);
    other->setFraction(0.5);
    std::vector<float> fractions;
    auto connection = free->positionChanged.connect([&](float f) { fractions.push_back(f); });
    frame(0);

    owner->events().press.set([free](UIElement*, float x, float y) {
        free->onPress(x, y);
        return true;
    });
    press(200, 60); // on the thumb (0..150), 25 right of its centre
    const struct {
        float pointerX;
        float fraction;
    } steps[] = {{250, 1.0f / 3.0f}, {400, 1.0f}, {0, 0.0f}, {275, 0.5f}};
    for (const auto& step : steps) {
        dragTo(step.pointerX, 60);
        ASSERT_FALSE(fractions.empty());
        EXPECT_NEAR(fractions.back(), step.fraction, 1e-6f) << step.pointerX;
    }
    EXPECT_FLOAT_EQ(other->thumb()->x(), 75.0f) << "the other bar heard the moves and stayed";
    release(275, 60);
    const std::size_t reported = fractions.size();
    dragTo(100, 60);
    EXPECT_EQ(fractions.size(), reported);

    free->setPageSize(100, 50);
    press(200, 60);
    dragTo(350, 60);
    EXPECT_EQ(fractions.back(), 0.0f) << "a thumb as long as the bar reports 0";
    release(350, 60);
}

TEST_F(ScrollBarTest, FadesFollowTheStatesOfTheirTable) {
    UIScrollBar* faded = bar(UIScrollBar::Vertical, 0, 0, 20, 200);
    EXPECT_FLOAT_EQ(faded->opacity(), 0.0f);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Hidden);

    // A delayed fade-out asked for during the fade-in waits for it, then for the delay.
    faded->fadeIn();
    frame(16);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::FadingIn);
    faded->fadeOut(true);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::FadeOutRequested);
    run(250);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::FadeOutPending);
    EXPECT_FLOAT_EQ(faded->opacity(), 1.0f);
    run(1500 - 266 + 16);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::FadingOut);
    run(260);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Hidden);
    EXPECT_FLOAT_EQ(faded->opacity(), 0.0f);
    EXPECT_TRUE(faded->isVisible()) << "it stays visible at opacity 0";

    // A fade-in while a delayed fade-out waits drops the fade-out.
    faded->fadeIn();
    run(300);
    faded->fadeOut(true);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::FadeOutPending);
    faded->fadeIn();
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Shown);
    run(2000);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Shown);
    EXPECT_FLOAT_EQ(faded->opacity(), 1.0f);

    faded->setEnabled(false);
    faded->fadeOut(false);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Shown) << "a disabled bar does not fade";
    faded->hideNow();
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Hidden);
    faded->fadeIn();
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Hidden);

    EXPECT_TRUE(faded->setAttribute("alwaysVisible", "ON"));
    EXPECT_EQ(faded->getAttribute("alwaysVisible"), "true");
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Shown);
    EXPECT_FLOAT_EQ(faded->opacity(), 1.0f);
    faded->setEnabled(true);
    faded->fadeOut(false);
    EXPECT_EQ(faded->fadeState(), UIScrollBar::Shown);
    EXPECT_EQ(faded->clone(), nullptr);
}

TEST_F(ScrollBarTest, TheBarStaysWhileThePointerIsOverItOrDragsIt) {
    UIScrollBar* hovered = bar(UIScrollBar::Vertical, 0, 0, 20, 200);
    frame(0);
    hover(10, 100);
    EXPECT_TRUE(hovered->isHovered());
    run(300);
    EXPECT_EQ(hovered->fadeState(), UIScrollBar::Shown);
    press(10, 100);
    dragTo(300, 100); // away from the bar during the drag
    run(2000);
    EXPECT_EQ(hovered->fadeState(), UIScrollBar::Shown) << "the drag holds it";
    release(300, 100);
    hover(310, 100);
    run(0);
    EXPECT_FALSE(hovered->isHovered());
    run(1500 + 300);
    EXPECT_EQ(hovered->fadeState(), UIScrollBar::Hidden) << "the release let it fade";
}

} // namespace
} // namespace F2
