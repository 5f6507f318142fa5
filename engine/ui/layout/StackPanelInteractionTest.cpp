#include "engine/ui/layout/StackPanel.h"
#include "engine/ui/layout/testing/StackPanelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using RectF = renderer::canvas::RectF;

constexpr int kArrow = 0;
constexpr int kDrag = 1;
constexpr int kResizeNS = 5;
constexpr int kNoDrop = 8;

// Three content panels a, b and c of 132 each in the 404-high root panel: a 0-132, b 136-268, c 272-404.
class StackPanelInteractionTest : public test::StackPanelFixture {
protected:
    void SetUp() override {
        StackPanelFixture::SetUp();
        top->setHeight(404.0f);
        a = contentPanel(top, "a");
        b = contentPanel(top, "b");
        c = contentPanel(top, "c");
        layOut();
    }
    void animateAll() {
        for (StackPanel* p : {top, a, b, c})
            p->setAnimationSettings(true, 300, 150);
    }
    std::vector<std::string> order(UIElement* parent) const {
        std::vector<std::string> names;
        for (UIElement* child : parent->children())
            names.push_back(child->name().str());
        return names;
    }

    StackPanel* a = nullptr;
    StackPanel* b = nullptr;
    StackPanel* c = nullptr;
};

TEST_F(StackPanelInteractionTest, ASeparatorResizesItsNeighboursButNeverBelowAMinimum) {
    a->setMinAllowedSize(0, 100);
    hover(200, 134);
    EXPECT_EQ(top->activeSeparator(), 0);
    EXPECT_EQ(env.cursor, kResizeNS);

    press(200, 134);
    dragTo(200, 120); // the drag starts at the press position
    dragTo(200, -500);
    const float pairShare = 100.0f / 264.0f + 1.1920929e-7f;
    EXPECT_FLOAT_EQ(a->stretchFactor(), pairShare * 2.0f);
    EXPECT_FLOAT_EQ(a->stretchFactor() + b->stretchFactor(), 2.0f);
    layOut();
    EXPECT_GE(a->height(), 100.0f);
    EXPECT_NEAR(a->height(), 100.0f, 1e-3);
    EXPECT_NEAR(b->height(), 164.0f, 1e-3);
    EXPECT_FLOAT_EQ(c->height(), 132.0f);
    release(200, -500);
    EXPECT_THAT(events, ElementsAre("resizing a", "resizing b", "resized a", "resized b"));
    EXPECT_EQ(top->activeSeparator(), -1);
    EXPECT_EQ(env.cursor, kArrow);
    EXPECT_TRUE(top->isEnabled());
}

TEST_F(StackPanelInteractionTest, ASeparatorBesideAFixedPanelCannotBeDragged) {
    c->setMinAllowedSize(0, 100);
    c->setMaxAllowedSize(0, 100);
    layOut();
    const RectF second = top->separatorRects().at(1);
    hover(200, second.top + 1);
    EXPECT_EQ(top->activeSeparator(), -1);
    EXPECT_EQ(env.cursor, kArrow);
    press(200, second.top + 1);
    dragTo(200, 10);
    release(200, 10);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(StackPanelInteractionTest, APanelDroppedOnTheSecondHalfOfAnotherLandsAfterIt) {
    hover(200, 10);
    EXPECT_EQ(top->draggedPanel(), a);
    EXPECT_EQ(env.cursor, kDrag);

    press(200, 10);
    dragTo(200, 30);
    EXPECT_TRUE(a->beingDragged());
    EXPECT_EQ(a->parent(), root) << "the event source is the drag layer";
    EXPECT_TRUE(top->layoutSuspended());
    dragTo(200, 380);
    EXPECT_EQ(top->highlightRect(), (RectF{0, 338, 400, 404})) << "the far half of c";
    EXPECT_FLOAT_EQ(a->y(), 370.0f) << "the panel follows the pointer";
    EXPECT_EQ(env.cursor, kDrag);
    EXPECT_EQ(root->childCount(), 3u) << "top, a and one highlight";

    release(200, 380);
    EXPECT_THAT(events, ElementsAre("dragStarted a", "moved a to top", "dropped a"));
    EXPECT_THAT(order(top), ElementsAre("b", "c", "a"));
    EXPECT_FALSE(a->beingDragged());
    EXPECT_FALSE(top->layoutSuspended());
    EXPECT_EQ(top->draggedPanel(), nullptr);
    EXPECT_EQ(env.cursor, kArrow);
    UIElement::deletePending();
    EXPECT_EQ(root->childCount(), 1u) << "the highlight went";
    layOut();
    EXPECT_FLOAT_EQ(a->y(), 272.0f);
}

TEST_F(StackPanelInteractionTest, RefusedSidesAndPanelsSendTheDraggedPanelHome) {
    c->setSplittableMode(StackPanel::SplitAfter);
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 290);
    EXPECT_EQ(top->highlightRect(), (RectF{0, 0, 400, 132})) << "the first half of c is refused: home";
    EXPECT_EQ(env.cursor, kNoDrop);
    dragTo(200, 60);
    EXPECT_EQ(env.cursor, kDrag) << "over its home a drop is allowed";
    release(200, 290);
    EXPECT_THAT(events, ElementsAre("dragStarted a", "dragReturned a"));
    EXPECT_THAT(order(top), ElementsAre("a", "b", "c"));

    events.clear();
    b->dropFilter = [](StackPanel*, float, float) { return true; };
    b->setMinAllowedSize(0, 500);
    b->setHidingPriority(StackPanel::kDisableHiding);
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 200);
    EXPECT_EQ(env.cursor, kNoDrop) << "the filter makes b the target, and b's minimum does not fit";
    release(200, 200);
    EXPECT_THAT(events, ElementsAre("dragStarted a", "dragReturned a"));
}

TEST_F(StackPanelInteractionTest, APanelDroppedOnAnEmptyPanelGoesIntoIt) {
    std::unique_ptr<UIElement> content(c->firstChild());
    c->setContent(nullptr);
    StackPanel* empty = panel(c, "empty");
    layOut();
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 300);
    release(200, 300);
    EXPECT_THAT(events, ElementsAre("dragStarted a", "moved a to empty", "dropped a"));
    EXPECT_EQ(a->parent(), empty);
    EXPECT_THAT(order(top), ElementsAre("b", "c"));
}

TEST_F(StackPanelInteractionTest, AnimatedReturnHomeKeepsTheSourceDisabledUntilTheFrameAfter) {
    animateAll();
    frame();
    hover(200, 10);
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 60);
    release(200, 60);
    EXPECT_FALSE(root->isEnabled());
    EXPECT_EQ(a->parent(), root);
    ASSERT_EQ(top->childCount(), 3u);
    EXPECT_EQ(top->childAt(0)->name().str(), StackPanel::kPlaceholderName);

    hover(200, 200);
    EXPECT_EQ(top->activeSeparator(), -1) << "nothing is found while the tree animates";
    frame(150);
    frame(160);
    EXPECT_THAT(events, ElementsAre("dragStarted a"));
    frame();
    EXPECT_THAT(events, ElementsAre("dragStarted a", "dragReturned a"));
    UIElement::deletePending();
    EXPECT_THAT(order(top), ElementsAre("a", "b", "c"));
    EXPECT_TRUE(root->isEnabled());
    frame();
    EXPECT_FLOAT_EQ(a->y(), 0.0f);
    EXPECT_FLOAT_EQ(a->height(), 132.0f);
}

TEST_F(StackPanelInteractionTest, AnimatedDropOpensTheTargetWhileTheSourceCloses) {
    animateAll();
    frame();
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 380);
    release(200, 380);
    ASSERT_EQ(order(top), (std::vector<std::string>{StackPanel::kPlaceholderName, "b", "c",
                                                    StackPanel::kPlaceholderName}));
    frame(150);
    const float closing = top->panelAt(0, false)->stretchFactor();
    const float opening = top->panelAt(3, false)->stretchFactor();
    EXPECT_GT(opening, 0.0f);
    EXPECT_NEAR(closing + opening, 1.0f, 1e-5);
    frame(160);
    frame();
    EXPECT_THAT(events, ElementsAre("dragStarted a", "moved a to top", "dropped a"));
    UIElement::deletePending();
    EXPECT_THAT(order(top), ElementsAre("b", "c", "a"));
    frame();
    EXPECT_FLOAT_EQ(a->y(), 272.0f);
    EXPECT_TRUE(root->isEnabled());
}

TEST_F(StackPanelInteractionTest, CancellingADragBringsThePanelHomeAtOnce) {
    animateAll();
    frame();
    press(200, 10);
    dragTo(200, 30);
    dragTo(200, 380);
    EXPECT_TRUE(StackPanel::isInteractingTree(b));
    StackPanel::cancelInteractions(b);
    EXPECT_THAT(events, ElementsAre("dragStarted a", "dragReturned a"));
    EXPECT_THAT(order(top), ElementsAre("a", "b", "c"));
    EXPECT_FALSE(StackPanel::isInteractingTree(b));
    EXPECT_TRUE(top->animated());
}

TEST_F(StackPanelInteractionTest, TheOnlyChildHasNoDragArea) {
    std::unique_ptr<UIElement> content(c->firstChild());
    c->setContent(nullptr);
    StackPanel* inner = panel(c, "inner");
    inner->setContent(new UIElement());
    layOut();
    hover(200, 280);
    EXPECT_EQ(c->draggedPanel(), nullptr);
    EXPECT_EQ(top->draggedPanel(), c) << "the enclosing panel takes the event";
}

} // namespace
} // namespace F2
