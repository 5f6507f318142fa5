#include "engine/ui/element/UIElement.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/AnimationGroups.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class UIElementTest : public test::ElementFixture {
protected:
    std::vector<std::string> names(UIElement* parent) {
        std::vector<std::string> out;
        for (UIElement* child : parent->children())
            out.push_back(child->name().str());
        return out;
    }
};

TEST_F(UIElementTest, InsertChildPlacesByIndexCountingNegativesFromTheEnd) {
    struct Case {
        int index;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, {"c", "a", "b"}},  {1, {"a", "c", "b"}},  {2, {"a", "b", "c"}},  {7, {"a", "b", "c"}},
        {-1, {"a", "b", "c"}}, {-2, {"a", "c", "b"}}, {-3, {"c", "a", "b"}},
    };
    for (const Case& c : cases) {
        UIElement parent;
        add(&parent, 0, 0, 1, 1, "a");
        add(&parent, 0, 0, 1, 1, "b");
        auto* child = new UIElement();
        child->setName("c");
        parent.insertChild(c.index, child);
        EXPECT_THAT(names(&parent), ElementsAreArray(c.order)) << "index " << c.index;
        EXPECT_EQ(child->parent(), &parent);
    }
}

TEST_F(UIElementTest, AppendingMovesAChildFromItsParentButADeadParentRefuses) {
    UIElement* first = add(root, 0, 0, 10, 10, "first");
    UIElement* child = add(first, 0, 0, 1, 1, "child");
    UIElement* second = add(root, 0, 0, 10, 10, "second");
    second->appendChild(child);
    EXPECT_TRUE(first->childList().empty());
    EXPECT_EQ(child->parent(), second);

    UIElement* dead = add(root, 0, 0, 10, 10, "dead");
    dead->deleteLater();
    EXPECT_EQ(dead->appendChild(child), dead);
    EXPECT_EQ(child->parent(), second);
}

TEST_F(UIElementTest, DeleteLaterMarksTheSubtreeAndTheDeleterDestroysItOnce) {
    UIElement* parent = add(root, 0, 0, 100, 100, "parent");
    UIElement* child = add(parent, 0, 0, 10, 10, "child");
    UIElement* grandChild = add(child, 0, 0, 5, 5, "grandChild");
    const ElementRef parentRef = parent->ref();
    const ElementRef grandChildRef = grandChild->ref();
    int destroyed = 0;
    parent->destroyHandlers().set([&](UIElement*) { return ++destroyed > 0; });

    parent->deleteLater();
    parent->deleteLater();
    EXPECT_EQ(UIElement::pendingDeletionCount(), 3u);
    EXPECT_TRUE(parent->dead() && child->dead() && grandChild->dead());
    EXPECT_TRUE(parent->childList().empty());
    EXPECT_TRUE(root->childList().empty());
    // Still valid memory until the next frame.
    EXPECT_EQ(parentRef.get(), parent);
    EXPECT_EQ(grandChild->name(), "grandChild");

    UIElement::deletePending();
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(grandChildRef.get(), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(UIElement::pendingDeletionCount(), 0u);
}

TEST_F(UIElementTest, AnElementDeletedDirectlyIsSkippedByTheDeleterAndItsChildrenWaitForIt) {
    UIElement* parent = add(root, 0, 0, 100, 100, "parent");
    UIElement* child = add(parent, 0, 0, 10, 10, "child");
    UIElement* other = add(root, 0, 0, 10, 10, "other");
    const ElementRef childRef = child->ref();
    other->deleteLater();
    delete other;
    delete parent;
    // The destructor hands its children to the deleter instead of destroying them.
    ASSERT_EQ(childRef.get(), child);
    EXPECT_TRUE(child->dead());
    UIElement::deletePending();
    EXPECT_EQ(childRef.get(), nullptr);
}

TEST_F(UIElementTest, ANewElementHasTheDocumentedDefaults) {
    UIElement element;
    EXPECT_EQ(element.width(), 0.0f);
    EXPECT_EQ(element.height(), 0.0f);
    EXPECT_EQ(element.alpha(), 1.0f);
    EXPECT_EQ(element.opacity(), 1.0f);
    EXPECT_EQ(element.red() + element.green() + element.blue(), 3.0f);
    EXPECT_EQ(element.scaleX(), 1.0f);
    EXPECT_EQ(element.fontScale(), -20.0f);
    EXPECT_EQ(element.maxWidth(), 1000000.0f);
    EXPECT_TRUE(element.layoutDirty());
    EXPECT_TRUE(element.isVisible() && element.isEnabled());
    EXPECT_EQ(element.getCode(), -1);
}

TEST_F(UIElementTest, AnUnchangedValueReportsNoChangeAndMarksNothing) {
    root->setWidthMode(SizeAuto);
    UIElement* child = add(root, 10, 0, 10, 10);
    root->updateLayout();
    std::vector<int> kinds;
    auto keep = child->observeProperty(PropertyX, [&](int kind, float) { kinds.push_back(kind); });
    child->setX(10.0f);
    EXPECT_THAT(kinds, ElementsAre(AnimatedFloat::Begin, AnimatedFloat::End));
    EXPECT_FALSE(root->layoutDirty());
    child->setX(12.0f);
    EXPECT_TRUE(root->layoutDirty());
}

TEST_F(UIElementTest, TransitionsAnimateAfterTheFirstValueAndCompleteOnRequest) {
    UIElement* element = add(root, 0, 0, 10, 10);
    element->setTransitions("x 100ms, y 100ms, width 0ms, bogus 5ms");
    EXPECT_TRUE(element->hasTransition(PropertyX));
    EXPECT_TRUE(element->hasTransition(PropertyY));
    EXPECT_FALSE(element->hasTransition(PropertyWidth));

    std::vector<std::pair<int, float>> events;
    auto keep =
        element->observeProperty(PropertyX, [&](int kind, float value) { events.emplace_back(kind, value); });
    element->setX(40.0f);
    EXPECT_EQ(element->x(), 40.0f) << "the first value after the transition was made is applied at once";
    events.clear();

    element->setX(140.0f);
    EXPECT_EQ(element->x(), 40.0f);
    env.advance(50);
    element->advanceAnimations();
    EXPECT_FLOAT_EQ(element->x(), 90.0f);
    element->setX(140.0f);
    env.advance(50);
    element->advanceAnimations();
    EXPECT_FLOAT_EQ(element->x(), 140.0f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().first, AnimatedFloat::Begin);
    EXPECT_EQ(events.back().first, AnimatedFloat::End);

    element->setY(300.0f);
    element->setY(100.0f);
    element->completeTransitionOf(PropertyY);
    EXPECT_EQ(element->y(), 100.0f);
    element->completeTransitionOf(PropertyAll + 1);
}

TEST_F(UIElementTest, AnimationsShareOneGroupAndStopOrFinishAsAsked) {
    UIElement* element = add(root, 0, 0, 10, 10);
    int finished = 0;
    AlphaAnimation fade(100.0f, 0.0f);
    fade.onFinish = [&] { ++finished; };
    animate(fade, element);
    animate(ResizeAnimation(100.0f, 50.0f, 60.0f), element);
    env.advance(50);
    element->advanceAnimations();
    EXPECT_NEAR(element->alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(element->width(), 30.0f, 1e-4f);

    element->stopAnimations();
    env.advance(100);
    element->advanceAnimations();
    EXPECT_NEAR(element->alpha(), 0.5f, 1e-5f) << "stopped where it was";
    EXPECT_EQ(finished, 0);

    AlphaAnimation again(100.0f, 0.0f);
    again.onFinish = [&] { ++finished; };
    animate(again, element);
    element->finishAnimations();
    EXPECT_EQ(element->alpha(), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(element->hasAnimationGroup());

    element->deleteLater();
    animate(AlphaAnimation(100.0f, 1.0f), element);
    EXPECT_FALSE(element->hasAnimationGroup()) << "a dead element takes no animation";
}

TEST_F(UIElementTest, FinishingRecursivelyCompletesChildrenBeforeTheParent) {
    UIElement* parent = add(root, 0, 0, 10, 10);
    UIElement* child = add(parent, 0, 0, 10, 10);
    std::vector<std::string> order;
    AlphaAnimation forParent(100.0f, 0.5f);
    forParent.includeChildren = false;
    forParent.onFinish = [&] { order.push_back("parent"); };
    AlphaAnimation forChild(100.0f, 0.2f);
    forChild.onFinish = [&] { order.push_back("child"); };
    animate(forParent, parent);
    animate(forChild, child);
    parent->finishAnimationsRecursive();
    EXPECT_THAT(order, ElementsAre("child", "parent"));
}

TEST_F(UIElementTest, BlinkRunsItsCyclesAndEndsOpaque) {
    UIElement* element = add(root, 0, 0, 10, 10);
    animate(AlphaAnimation::blink(3000.0f, 3), element);
    env.advance(500);
    element->advanceAnimations();
    EXPECT_NEAR(element->alpha(), 0.0f, 1e-3f) << "half-way through the first cycle";
    for (int i = 0; i < 6; ++i) {
        env.advance(500);
        element->advanceAnimations();
    }
    EXPECT_FALSE(element->hasAnimationGroup());
    EXPECT_NEAR(element->alpha(), 1.0f, 1e-3f);
}

TEST_F(UIElementTest, TranslateMovesRelativeToWhereTheElementIs) {
    UIElement* element = add(root, 100, 0, 10, 10);
    animate(TranslateAnimation(200.0f, -1500.0f, 0.0f), element);
    EXPECT_EQ(element->x(), -1400.0f);
    env.advance(100);
    element->advanceAnimations();
    element->setX(element->x() + 10.0f);
    env.advance(100);
    element->advanceAnimations();
    EXPECT_NEAR(element->x(), 110.0f, 1e-3f) << "a move made meanwhile shifts the end by as much";
}

} // namespace
} // namespace F2
