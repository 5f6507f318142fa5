#include "engine/ui/controls/UIDraggable.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/controls/testing/ScrollFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// A 300 x 300 draggable in a clipping 100 x 100 frame at (100, 100), recording what it reports.
class UIDraggableTest : public test::ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        frameElement = add(root, 100, 100, 100, 100, "frame");
        frameElement->setClipChildren(true);
        draggable = new UIDraggable();
        draggable->setSize(300.0f, 300.0f);
        frameElement->appendChild(draggable);
        draggable->setFlags(UIDraggable::Vertical | UIDraggable::Horizontal | UIDraggable::ContentMode |
                            UIDraggable::MouseDrag);
        DragPhysics::Params params;
        params.constantDeceleration = 400.0f;
        params.overscrollResistance = 1.0f;
        draggable->physics().setParams(params);
        draggable->onDragStart.assign(1, [this](UIDraggable*) { return log.push_back("start"), accept; });
        draggable->onRelease.assign(1, [this](UIDraggable*) { return log.push_back("release"), true; });
        draggable->onStop.assign(1, [this](UIDraggable*) { return log.push_back("stop"), true; });
        steps(2);
    }

    UIElement* frameElement = nullptr;
    UIDraggable* draggable = nullptr;
    std::vector<std::string> log;
    bool accept = true;
};

TEST_F(UIDraggableTest, APressWithoutMovementReportsNothing) {
    press(150, 150);
    EXPECT_EQ(draggable->dragState(), UIDraggable::Pressed);
    release(150, 150);
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(draggable->dragState(), UIDraggable::Idle);
    EXPECT_TRUE(MVTouchState::instance()->m_moveListeners.empty()) << "the listeners go with the motion";
}

TEST_F(UIDraggableTest, AxisLockDecidesOnTheFirstClearMovement) {
    draggable->setFlags(draggable->flags() | UIDraggable::AxisLock);
    press(180, 180);
    dragTo(177, 177);
    EXPECT_EQ(draggable->axisLock(), 0) << "within 4 units";
    dragTo(175, 175);
    EXPECT_EQ(draggable->axisLock(), 0) << "equal on both axes decides nothing";
    dragTo(175, 177);
    EXPECT_EQ(draggable->axisLock(), 1) << "5 across, 3 down: horizontal";
    dragTo(165, 140);
    step();
    EXPECT_EQ(draggable->x(), -15.0f);
    EXPECT_EQ(draggable->y(), 0.0f) << "the vertical part is ignored";
    release(165, 140);
    steps(80);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "release", "stop"}));
    EXPECT_EQ(draggable->axisLock(), 0);
}

TEST_F(UIDraggableTest, TheWheelMovesOnlyVerticalContentAndARefusedStartKeepsItStill) {
    hover(150, 150);
    wheel(-5.0f);
    steps(30);
    EXPECT_EQ(draggable->y(), 0.0f) << "with the horizontal bit the wheel is not the draggable's";

    draggable->setFlags(UIDraggable::Vertical | UIDraggable::ContentMode | UIDraggable::Wheel);
    accept = false;
    wheel(-5.0f);
    steps(30);
    EXPECT_EQ(draggable->y(), 0.0f) << "refused";
    EXPECT_FALSE(UIElement::suppressClick());
    draggable->scrollBy({0.0f, 20.0f});
    EXPECT_EQ(draggable->offset().y, 20.0f) << "a scroll request still moves it";
    accept = true;
    wheel(-5.0f);
    steps(30);
    EXPECT_LT(draggable->y(), -20.0f);
}

TEST_F(UIDraggableTest, BoundsWithoutAParentAndSnappingInTheDirectionOfMotion) {
    UIDraggable loose;
    loose.setSize(40.0f, 30.0f);
    loose.setFlags(UIDraggable::Vertical);
    EXPECT_EQ(loose.bounds(), (DragPhysics::Bounds{0.0f, 0.0f, 0.0f, 0.0f}));
    loose.setFlags(UIDraggable::Vertical | UIDraggable::ContentMode);
    EXPECT_EQ(loose.bounds(), (DragPhysics::Bounds{-40.0f, -30.0f, 0.0f, 0.0f}));

    MVScreen::instance()->m_scale = 0.5f;
    draggable->physics().setPositionAndBounds({-50.0f, 0.0f}, draggable->bounds());
    draggable->applyPosition(false);
    for (const auto& [to, snapped] : {std::pair{-40.3f, -40.0f}, std::pair{-40.7f, -41.0f}}) {
        draggable->physics().setPositionAndBounds({to, 0.0f}, draggable->bounds());
        draggable->applyPosition(false);
        draggable->applyPosition(true);
        EXPECT_EQ(draggable->x(), snapped) << "after a move to " << to;
    }
    MVScreen::instance()->m_scale = 1.0f;
}

// Records its drawing.
class Probe : public UIElement {
public:
    explicit Probe(std::vector<std::string>& drawn)
        : m_drawn(drawn) {}
    void drawContent(renderer::Canvas&) override { m_drawn.push_back(name().str()); }

private:
    std::vector<std::string>& m_drawn;
};

TEST_F(UIDraggableTest, ChildrenOutsideTheVisibleAreaAreNotDrawnButKeepAnimating) {
    std::vector<std::string> drawn;
    auto probe = [&](const char* name, float y) {
        auto* p = new Probe(drawn);
        p->setName(name);
        p->setPosition(0.0f, y);
        p->setSize(100.0f, 50.0f);
        draggable->appendChild(p);
        return p;
    };
    probe("cut", 0.0f);
    probe("partly", 40.0f);
    probe("edge", 160.0f);
    Probe* below = probe("below", 170.0f);
    draggable->scrollTo({0.0f, 60.0f}, 0.0f);
    animate(OpacityAnimation(100.0f, 1.0f, 0.0f), below);
    env.advance(150);
    drawFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"partly", "edge"}))
        << "the frame shows 60 to 160, edges included";
    EXPECT_EQ(below->opacity(), 0.0f) << "its fade finished although it was not drawn";
}

} // namespace
} // namespace F2
