#include "engine/ui/element/TooltipState.h"

#include "engine/text/MVLocalization.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/Hints.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

class TooltipStateTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        setHintRoot(root);
        router.setMainRoot(root);
        target = add(root, 100, 100, 100, 40, "target");
        target->setAttribute("tooltipText", "Full text");
        drawFrame();
    }
    void TearDown() override {
        TooltipState::instance().hide();
        setHintRoot(nullptr);
        ElementFixture::TearDown();
    }
    void hover(float x, float y) {
        router.route(x, y, PointerHover, 0);
        router.endFrame();
    }
    // The text of the hint that shows, empty when none.
    std::string shownText() {
        UIElement* hint = shownHint(TooltipState::instance().hint());
        UIElement* text = hint ? hint->findChild("text") : nullptr;
        return text ? text->text() : std::string();
    }

    PointerRouter router;
    UIElement* target = nullptr;
};

TEST_F(TooltipStateTest, ATooltipShowsAtTheNextFrameWhenThePointerRests) {
    hover(120, 110);
    EXPECT_EQ(shownText(), "") << "scheduled, not shown yet";
    frame();
    EXPECT_EQ(shownText(), "Full text");
    EXPECT_EQ(TooltipState::instance().owner(), target);
    UIElement* hint = shownHint(TooltipState::instance().hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->className(), "hint_frame");
    EXPECT_GE(hint->x(), 200.0f) << "right of the element by default";
}

TEST_F(TooltipStateTest, MovingThePointerBeforeTheNextFrameCancelsIt) {
    hover(120, 110);
    hover(500, 500);
    frame();
    EXPECT_EQ(TooltipState::instance().owner(), nullptr);
    EXPECT_EQ(shownText(), "");
}

TEST_F(TooltipStateTest, APressHidesItAndReportsHowLongItShowed) {
    std::int64_t shownFor = -1;
    target->tooltip().shownCallback = [&](std::int64_t ms) { shownFor = ms; };
    hover(120, 110);
    frame();
    ASSERT_EQ(shownText(), "Full text");
    env.advance(1234);
    router.route(120, 110, PointerPress, 0);
    EXPECT_EQ(TooltipState::instance().owner(), nullptr);
    EXPECT_EQ(shownFor, 1234 + 0);
    router.route(120, 110, PointerRelease, 0);
}

TEST_F(TooltipStateTest, ChildrenOfTheOwnerScheduleNothingAndADestroyedOwnerTakesItsTooltipAlong) {
    UIElement* child = add(target, 10, 10, 20, 20, "child");
    child->setAttribute("tooltipText", "Child text");
    drawFrame();
    hover(150, 130);
    frame();
    ASSERT_EQ(TooltipState::instance().owner(), target) << "the deepest element with a tooltip shows first";
    hover(112, 112);
    frame();
    EXPECT_EQ(TooltipState::instance().owner(), target) << "hovering the owner's child schedules nothing";

    target->deleteLater();
    frame();
    EXPECT_EQ(TooltipState::instance().owner(), nullptr);
    EXPECT_EQ(TooltipState::instance().hint(), 0u);
}

TEST_F(TooltipStateTest, KeysAreTranslatedAndTheStyleChoosesSideAndFrame) {
    MVLocalization::instance().addMessage("desktop.tooltip_test", "Translated");
    target->setAttribute("tooltip", "desktop.tooltip_test");
    EXPECT_FALSE(target->tooltip().textIsKey) << "tooltipText made it plain text; tooltip keeps that";
    UIElement* keyed = add(root, 100, 200, 100, 40, "keyed");
    keyed->setAttribute("tooltip", "desktop.tooltip_test");
    keyed->setAttribute("tooltipStyle", "left,hint_frame_240");
    drawFrame();
    hover(120, 210);
    frame();
    EXPECT_EQ(shownText(), "Translated");
    UIElement* hint = shownHint(TooltipState::instance().hint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->className(), "hint_frame_240");
    EXPECT_LE(hint->x() + hint->width(), 100.0f) << "left of the element";
    EXPECT_EQ(TooltipState::instance().owner(), keyed);
}

TEST_F(TooltipStateTest, AnElisionTooltipWaitsForElidedText) {
    UIElement* label = add(root, 300, 100, 100, 40, "label");
    label->setAttribute("elisionTextTooltip", "true");
    label->setAttribute("text", "Short");
    drawFrame();
    hover(310, 110);
    frame();
    EXPECT_EQ(TooltipState::instance().owner(), nullptr) << "the text fits";
    label->tooltip().automaticActive = true;
    hover(312, 110);
    frame();
    EXPECT_EQ(TooltipState::instance().owner(), label);
    EXPECT_EQ(shownText(), "Short");
}

} // namespace
} // namespace F2
