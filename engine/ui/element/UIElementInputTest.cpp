#include "engine/renderer/MVTouchState.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using PointF = renderer::canvas::PointF;

// Records its hooks by name.
class Probe : public UIElement {
public:
    explicit Probe(std::vector<std::string>& log)
        : m_log(log) {}
    void onFocusIn() override { m_log.push_back(name().str() + " in"); }
    void onFocusOut(bool self) override {
        m_log.push_back(name().str() + (self ? " out" : " out(ancestor)"));
    }
    void onPointerLeave() override { m_log.push_back(name().str() + " leave"); }
    void onPressEnded() override { m_log.push_back(name().str() + " press ended"); }

private:
    std::vector<std::string>& m_log;
};

class UIElementInputTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        router.setMainRoot(root);
    }
    Probe* probe(UIElement* parent, float x, float y, float w, float h, const char* name) {
        auto* p = new Probe(log);
        p->setName(name);
        p->setPosition(x, y);
        p->setSize(w, h);
        parent->appendChild(p);
        return p;
    }
    // The names of the elements hit at a point, deepest first.
    std::vector<std::string> hits(float x, float y) {
        UIElement::Targets targets;
        root->collectTargets({x, y}, targets);
        std::vector<std::string> out;
        for (const auto& target : targets)
            out.push_back(target.element.get()->name().str());
        return out;
    }
    void press(float x, float y) { router.route(x, y, PointerPress, 0); }
    void release(float x, float y) { router.route(x, y, PointerRelease, 0); }
    void click(float x, float y, std::int64_t holdMs = 50) {
        press(x, y);
        env.advance(holdMs);
        release(x, y);
    }
    void hover(float x, float y) {
        router.route(x, y, PointerHover, 0);
        router.endFrame();
    }

    // Outlives the elements registered in it (they are destroyed after the test body).
    std::vector<UIElement*> tabOrder;
    PointerRouter router;
    std::vector<std::string> log;
};

TEST_F(UIElementInputTest, HitTestingFollowsScaleScrollClippingAndRotation) {
    UIElement* scaled = add(root, 100, 100, 100, 100, "scaled");
    scaled->setScaleX(2.0f);
    scaled->setScaleY(2.0f);
    add(scaled, 10, 10, 20, 20, "inScaled");

    UIElement* scroller = add(root, 400, 0, 100, 100, "scroller");
    scroller->setAttribute("scroll", "vertical");
    add(scroller, 0, 160, 100, 20, "scrolledItem");
    add(scroller, 0, 300, 100, 20, "filler");
    scroller->setScrollOffset(0, -150);

    UIElement* bar = add(root, 600, 300, 100, 20, "rotated");
    bar->setAngle(90.0f);
    drawFrame();

    EXPECT_THAT(hits(150, 150), ElementsAre("inScaled", "scaled", "root"));
    EXPECT_THAT(hits(170, 170), ElementsAre("scaled", "root")) << "outside the child's scaled rectangle";
    EXPECT_THAT(hits(450, 15), ElementsAre("scrolledItem", "scroller", "root"));
    EXPECT_THAT(hits(450, 150), ElementsAre("root")) << "the clipping parent keeps its children inside";
    EXPECT_THAT(hits(650, 270), ElementsAre("rotated", "root"));
    EXPECT_THAT(hits(610, 310), ElementsAre("root")) << "inside the unrotated rectangle only";

    UIElement::Targets targets;
    root->collectTargets({650, 270}, targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NEAR(targets[0].local.x, 10.0f, 0.01f);
    EXPECT_NEAR(targets[0].local.y, 10.0f, 0.01f);

    auto* fresh = add(root, 0, 0, 50, 50, "fresh");
    EXPECT_THAT(hits(10, 10), ElementsAre("root")) << "an element that was never drawn is never hit";
    (void)fresh;
}

TEST_F(UIElementInputTest, TheDeepestLastDrawnTargetHearsFirstAndASolidOneStopsTheRest) {
    std::vector<std::string> order;
    UIElement* under = add(root, 0, 0, 100, 100, "under");
    UIElement* over = add(root, 50, 50, 100, 100, "over");
    for (UIElement* e : {root, under, over})
        e->events().press.set([&order](UIElement* sender, float, float) {
            order.push_back(sender->name().str());
            return false;
        });
    drawFrame();
    press(75, 75);
    EXPECT_THAT(order, ElementsAre("over", "under", "root"));
    release(75, 75);

    order.clear();
    over->events().press.set([&order](UIElement* sender, float, float) {
        order.push_back(sender->name().str());
        return true;
    });
    press(75, 75);
    EXPECT_THAT(order, ElementsAre("over"));
    release(75, 75);

    order.clear();
    over->events().press.remove(-1);
    over->setSolid(true);
    press(75, 75);
    EXPECT_TRUE(order.empty());
    release(75, 75);
    int wheels = 0;
    under->events().wheel.set([&](UIElement*, float, float) { return ++wheels > 0; });
    router.route(75, 75, PointerWheel, 0);
    EXPECT_EQ(wheels, 1) << "a solid element lets the wheel through";
}

TEST_F(UIElementInputTest, ClicksAndDoubleClicksFollowTheirTimes) {
    UIElement* button = add(root, 0, 0, 100, 100, "button");
    std::vector<std::string> events;
    button->events().click.set([&](UIElement*) {
        events.push_back("click");
        return true;
    });
    drawFrame();
    click(10, 10, 250);
    EXPECT_THAT(events, ElementsAre("click")) << "a long press still clicks";
    EXPECT_EQ(button->clickCount(), 0) << "but starts no click sequence";

    events.clear();
    env.advance(1000);
    click(10, 10);
    env.advance(300);
    click(10, 10);
    EXPECT_THAT(events, ElementsAre("click", "click")) << "no double-click handlers: clicks again";

    button->events().doubleClick.set([&](UIElement*) {
        events.push_back("double");
        return true;
    });
    events.clear();
    env.advance(1000);
    click(10, 10);
    env.advance(300);
    click(10, 10);
    env.advance(500);
    click(10, 10);
    EXPECT_THAT(events, ElementsAre("click", "double", "click"));
}

TEST_F(UIElementInputTest, AnElementDeletedByItsOwnHandlerIsDestroyedOnlyAtTheNextFrame) {
    UIElement* parent = add(root, 0, 0, 200, 200, "parent");
    UIElement* child = add(parent, 10, 10, 50, 50, "child");
    const ElementRef parentRef = parent->ref();
    bool parentPressed = false;
    parent->events().press.set([&](UIElement*, float, float) { return parentPressed = true; });
    child->events().press.set([&](UIElement* self, float, float) {
        self->parent()->deleteLater();
        EXPECT_EQ(self->name(), "child") << "still valid memory inside its handler";
        return false;
    });
    child->events().click.set([](UIElement*) { return true; });
    drawFrame();
    press(20, 20);
    EXPECT_FALSE(parentPressed) << "a dead element skips its default handling";
    EXPECT_TRUE(child->dead());
    EXPECT_EQ(parentRef.get(), parent);
    release(20, 20);
    frame();
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_TRUE(root->childList().empty());
    router.route(20, 20, PointerHover, 0);
    router.endFrame();
}

TEST_F(UIElementInputTest, FocusMovesWithNotificationsAndLeavesElementsThatAreRemoved) {
    auto* container = probe(root, 0, 0, 300, 300, "container");
    auto* first = probe(container, 0, 0, 100, 100, "first");
    auto* second = probe(root, 400, 0, 100, 100, "second");
    first->tabRecord().tabStop = true;
    second->tabRecord().tabStop = true;
    drawFrame();

    click(10, 10);
    EXPECT_EQ(UIElement::focusedElement(), first) << "a click focuses a tab stop";
    EXPECT_TRUE(first->styleStateFlag(StyleRecord::Focused));
    log.clear();
    click(410, 10);
    EXPECT_EQ(UIElement::focusedElement(), second);
    EXPECT_THAT(log, ElementsAre("first out", "container out(ancestor)", "second in"));
    EXPECT_FALSE(first->styleStateFlag(StyleRecord::Focused));

    // The focused element is removed by a key handler; keys then go nowhere until something else takes it.
    int keys = 0;
    second->events().keyPress.set([&](UIElement* self, int) {
        ++keys;
        self->deleteLater();
        return true;
    });
    InputState& input = InputState::instance();
    input.pushKey(InputState::KeyA, true, 0);
    input.pushKey(InputState::KeyA, false, 0);
    input.pushKey(InputState::KeyA, true, 0);
    input.processEvents();
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(UIElement::focusedElement(), nullptr);
    frame();
    EXPECT_EQ(UIElement::focusedElement(), nullptr);
    first->setFocus();
    EXPECT_EQ(UIElement::focusedElement(), first);
}

TEST_F(UIElementInputTest, HoverLeavesWhenThePointerGoesOrTheElementIsRemoved) {
    auto* a = probe(root, 0, 0, 100, 100, "a");
    auto* b = probe(root, 200, 0, 100, 100, "b");
    int entered = 0;
    b->events().pointerEnter.set([&](UIElement*) { return ++entered > 0; });
    drawFrame();

    hover(10, 10);
    EXPECT_TRUE(a->isUnderPointer());
    EXPECT_TRUE(a->styleStateFlag(StyleRecord::Hovered));
    hover(210, 10);
    hover(220, 10);
    EXPECT_THAT(log, ElementsAre("a leave"));
    EXPECT_FALSE(a->styleStateFlag(StyleRecord::Hovered));
    EXPECT_EQ(entered, 1) << "entering once, however often the pointer moves over it";

    // Removed from the tree while hovered: it is no longer under the pointer and leaves at the next move.
    log.clear();
    b->removeFromParent();
    hover(230, 10);
    EXPECT_THAT(log, ElementsAre("b leave"));
    delete b;

    // Deleted while under the pointer, from its own move handler: it gets no leave, and nothing touches it.
    log.clear();
    hover(10, 10);
    a->events().pointerMove.set([](UIElement* self, float, float) {
        self->deleteLater();
        return false;
    });
    hover(20, 10);
    frame();
    hover(500, 500);
    EXPECT_TRUE(log.empty());
}

TEST_F(UIElementInputTest, PressedElementsHearTheDragOutsideAndTheReleaseAfterIt) {
    auto* handle = probe(root, 0, 0, 50, 50, "handle");
    std::vector<PointF> drags;
    handle->events().drag.set([&](UIElement*, float x, float y) {
        drags.push_back({x, y});
        return true;
    });
    drawFrame();
    press(10, 10);
    router.route(30, 10, PointerDrag, 0);
    router.route(80, 70, PointerDrag, 0);
    release(80, 70);
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].x, 30.0f) << "inside: the drag list with local coordinates";
    EXPECT_EQ(drags[1].x, 80.0f) << "outside: the offset from the element's corner";
    EXPECT_EQ(drags[1].y, 70.0f);
    EXPECT_THAT(log, ElementsAre("handle press ended"));
    EXPECT_FALSE(handle->isPressed());
}

TEST_F(UIElementInputTest, TabMovesTheFocusAlongTheOrderOfTheView) {
    root->tabRecord().order = &tabOrder;
    UIElement* a = add(root, 0, 0, 10, 10, "a");
    UIElement* b = add(root, 0, 0, 10, 10, "b");
    UIElement* c = add(root, 0, 0, 10, 10, "c");
    for (UIElement* e : {a, b, c}) {
        e->tabRecord().tabStop = true;
        e->removeFromParent();
        root->appendChild(e);
    }
    EXPECT_EQ(c->tabRecordIfAny()->tabIndex, 2);
    a->setFocus();
    InputState& input = InputState::instance();
    auto tab = [&](bool shift) {
        if (shift)
            input.pushKey(InputState::KeyShift, true, 0);
        input.pushKey(InputState::KeyTab, true, 0);
        input.pushKey(InputState::KeyTab, false, 0);
        if (shift)
            input.pushKey(InputState::KeyShift, false, 0);
        input.processEvents();
    };
    tab(false);
    EXPECT_EQ(UIElement::focusedElement(), b);
    tab(false);
    tab(false);
    EXPECT_EQ(UIElement::focusedElement(), a) << "wraps from the last to the first";
    tab(true);
    EXPECT_EQ(UIElement::focusedElement(), c);
    input.pushKey(InputState::KeyControl, true, 0);
    tab(false);
    EXPECT_EQ(UIElement::focusedElement(), c) << "Tab with Control held does nothing";
}

} // namespace
} // namespace F2
