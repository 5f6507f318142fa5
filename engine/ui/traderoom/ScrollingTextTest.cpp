#include "engine/ui/traderoom/ScrollingText.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/traderoom/PositionInParentAnimation.h"
#include "engine/ui/traderoom/testing/TabsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::test {
namespace {

class ScrollingTextTest : public TabsFixture {
protected:
    void SetUp() override {
        TabsFixture::SetUp();
        text = buildAs<ScrollingText>("swiping_text(stItemText) w=300; h=40; { button(bTextElement) x=left; "
                                      "y=center; w=100; h=20; margin=15,0,0,0; {} }");
    }
    void TearDown() override {
        setAnimationDurationScale(1.0f);
        TabsFixture::TearDown();
    }
    static std::string shown(UIElement* copy) { return copy->findChild("bTextElement")->text(); }

    ScrollingText* text = nullptr;
};

TEST_F(ScrollingTextTest, TheFirstTextReplacesTheMarkupChildrenByTwoCopies) {
    ASSERT_EQ(text->childCount(), 1u);
    text->setText("09:00");
    ASSERT_EQ(text->childCount(), 2u);
    EXPECT_EQ(text->childAt(0), text->currentCopy());
    EXPECT_EQ(text->childAt(1), text->incomingCopy());
    EXPECT_EQ(shown(text->currentCopy()), "09:00");
    EXPECT_FALSE(text->incomingCopy()->isVisible());
    EXPECT_FLOAT_EQ(text->incomingCopy()->findChild("bTextElement")->getMargins().left, 15.0f);
    frame(0);
    EXPECT_FLOAT_EQ(text->currentCopy()->getWidth(), 300.0f);
}

// Forward, the new text enters from one width to the right as the old leaves to the left, both on the
// circular-out curve; at the end the copy at rest shows the new text and the other is hidden.
TEST_F(ScrollingTextTest, AForwardSlideBringsTheNewTextInFromTheRight) {
    text->setText("09:00");
    frame(0);
    text->scrollTo("09:30", true);
    EXPECT_TRUE(text->incomingCopy()->isVisible());
    frame(50);
    const float e = easeOutCirc(50.0f / 200.0f);
    EXPECT_NEAR(text->incomingCopy()->x(), 300.0f * (1.0f - e), 0.5f);
    EXPECT_NEAR(text->currentCopy()->x(), -300.0f * e, 0.5f);
    EXPECT_EQ(shown(text->incomingCopy()), "09:30");
    run(200);
    EXPECT_EQ(shown(text->currentCopy()), "09:30");
    EXPECT_FLOAT_EQ(text->currentCopy()->x(), 0.0f);
    EXPECT_FALSE(text->incomingCopy()->isVisible());

    text->scrollTo("09:00", false);
    frame(50);
    EXPECT_NEAR(text->incomingCopy()->x(), -300.0f * (1.0f - e), 0.5f) << "backward: from the left";
    EXPECT_GT(text->currentCopy()->x(), 0.0f);
}

TEST_F(ScrollingTextTest, ASecondSlideWithinTheFirstEndsOnTheNewestText) {
    text->setText("a");
    text->scrollTo("b", true);
    frame(100);
    text->scrollTo("c", true);
    frame(16);
    EXPECT_LT(text->incomingCopy()->x(), 300.0f);
    EXPECT_GT(text->incomingCopy()->x(), 150.0f) << "the incoming copy starts again from the right";
    run(250);
    EXPECT_EQ(shown(text->currentCopy()), "c");
    EXPECT_FLOAT_EQ(text->currentCopy()->x(), 0.0f);
    EXPECT_FALSE(text->incomingCopy()->isVisible());
}

TEST_F(ScrollingTextTest, TheSlideFollowsTheAnimationSpeedAndTheParentsSize) {
    setAnimationDurationScale(2.0f);
    text->setText("a");
    text->scrollTo("b", true);
    frame(200);
    EXPECT_NEAR(text->incomingCopy()->x(), 300.0f * (1.0f - easeOutCirc(0.5f)), 0.5f) << "halfway at 400 ms";
    text->setWidth(600.0f);
    frame(0);
    EXPECT_NEAR(text->incomingCopy()->x(), 600.0f * (1.0f - easeOutCirc(0.5f)), 0.5f)
        << "the same fraction of the new width";
    run(250);
    EXPECT_EQ(shown(text->currentCopy()), "b");
}

TEST_F(ScrollingTextTest, RebuildingOnlyLogsAndAnElementWithoutParentIsNotMoved) {
    text->setText("a");
    LogCapture log;
    text->rebuildParts();
    EXPECT_TRUE(log.hasError("ScrollingText: recreate() is not supported"));
    EXPECT_EQ(text->childCount(), 2u);

    UIElement alone;
    alone.setPosition(5.0f, 6.0f);
    PositionInParentAnimation::apply(alone, {1.0f, 0.0f, true}, {0.0f, 0.0f, true}, 0.5f);
    EXPECT_FLOAT_EQ(alone.x(), 5.0f);
    EXPECT_FLOAT_EQ(alone.y(), 6.0f);
}

} // namespace
} // namespace F2::test
