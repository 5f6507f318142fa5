#include "engine/ui/controls/DragPhysics.h"

#include "engine/ui/controls/UIScrollView.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr std::int64_t kMs = 1'000'000;

// The parameters a scroll view gives its content; overscrollResistance 1e6 is stored as 1 (hard bounds).
DragPhysics::Params viewParams(float overscrollResistance) {
    return UIScrollView::contentParams(overscrollResistance);
}

struct Step {
    enum Op { Press, Drag, Wheel, Update, Release, Animate } op;
    std::int64_t ms;
    float dy = 0.0f;
    float duration = 0.0f;
};

struct Check {
    std::int64_t ms;
    float y;
    DragPhysics::State state;
};

struct Case {
    std::string name;
    float overscrollResistance;
    std::vector<Step> steps;
    std::vector<Check> checks;
};

std::vector<Step> framesFrom(std::vector<Step> steps, std::int64_t from, std::int64_t to) {
    for (std::int64_t t = from; t <= to; t += 16)
        steps.push_back({Step::Update, t});
    return steps;
}

// Positions worked out step by step from the motion formulas (velocity-weighted release, half-step
// integration, friction plus constant deceleration, spring with a minimum force, wheel steps, linear moves).
TEST(DragPhysicsTest, MotionFollowsTheFormulasOverADrivenClock) {
    const std::vector<Step> fling = {{Step::Press, 0},      {Step::Drag, 16, -10}, {Step::Update, 16},
                                     {Step::Drag, 32, -20}, {Step::Update, 32},    {Step::Drag, 48, -30},
                                     {Step::Update, 48},    {Step::Release, 48}};
    const std::vector<Case> cases = {
        {"fling decelerates by friction and a constant, then settles",
         1e6f,
         framesFrom(fling, 64, 1600),
         {{64, -77.247693f, DragPhysics::Inertia},
          {96, -110.69583f, DragPhysics::Inertia},
          {160, -173.54201f, DragPhysics::Inertia},
          {320, -308.77440f, DragPhysics::Inertia},
          {640, -499.42038f, DragPhysics::Inertia},
          {1600, -654.15264f, DragPhysics::Idle}}},
        {"a 2 s frame gap is 40 sub-steps of 50 ms",
         1e6f,
         framesFrom(fling, 2048, 2048),
         {{2048, -645.12669f, DragPhysics::Idle}}},
        {"dragged 100 beyond the bound with resistance 0.5, rested, springs back",
         0.5f,
         framesFrom({{Step::Press, 0}, {Step::Drag, 16, 100}, {Step::Update, 16}, {Step::Release, 100}}, 116,
                    980),
         {{16, 50.0f, DragPhysics::Idle},
          {116, 49.36f, DragPhysics::Bounce},
          {132, 47.448192f, DragPhysics::Bounce},
          {164, 39.971945f, DragPhysics::Bounce},
          {228, 13.256229f, DragPhysics::Bounce},
          {292, 0.0f, DragPhysics::Idle}}},
        {"wheel notches step and glide",
         1e6f,
         framesFrom({{Step::Wheel, 16, -1},
                     {Step::Update, 16},
                     {Step::Update, 32},
                     {Step::Update, 48},
                     {Step::Wheel, 64, -1}},
                    64, 592),
         {{16, -3.9344f, DragPhysics::Inertia},
          {32, -5.7385446f, DragPhysics::Inertia},
          {48, -7.4143096f, DragPhysics::Inertia},
          {64, -11.348710f, DragPhysics::Inertia},
          {80, -13.152854f, DragPhysics::Inertia},
          {592, -25.797897f, DragPhysics::Idle}}},
        {"an animated move runs linearly and stops on its target",
         1e6f,
         framesFrom({{Step::Animate, 0, -300, 0.1f}}, 16, 112),
         {{16, -98.0f, DragPhysics::Animate},
          {32, -146.0f, DragPhysics::Animate},
          {80, -290.0f, DragPhysics::Animate},
          {96, -300.0f, DragPhysics::Idle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragPhysics physics;
        physics.setParams(viewParams(c.overscrollResistance));
        physics.setPositionAndBounds({0.0f, 0.0f}, {0.0f, -5000.0f, 0.0f, 0.0f});
        physics.update(0);
        std::size_t next = 0;
        for (const Step& step : c.steps) {
            const std::int64_t t = step.ms * kMs;
            switch (step.op) {
            case Step::Press:
                physics.press(t);
                break;
            case Step::Drag:
                physics.addDragDelta({0.0f, step.dy}, t);
                break;
            case Step::Wheel:
                physics.addWheel({0.0f, step.dy}, t);
                break;
            case Step::Release:
                physics.release(t);
                break;
            case Step::Animate:
                physics.animateTo({0.0f, step.dy}, t, step.duration);
                break;
            case Step::Update:
                physics.update(t);
                break;
            }
            if (step.op == Step::Update && next < c.checks.size() && c.checks[next].ms == step.ms) {
                const Check& check = c.checks[next++];
                EXPECT_NEAR(physics.position().y, check.y, 2e-3f * (1.0f + std::abs(check.y) / 100.0f))
                    << "at " << check.ms << " ms";
                EXPECT_EQ(physics.state(), check.state) << "at " << check.ms << " ms";
                EXPECT_EQ(physics.position().x, 0.0f);
            }
        }
        EXPECT_EQ(next, c.checks.size()) << "every check was reached";
    }
}

TEST(DragPhysicsTest, ReleaseVelocityAndItsEdges) {
    DragPhysics physics;
    physics.setParams(viewParams(1e6f));
    physics.setPositionAndBounds({0.0f, -100.0f}, {0.0f, -5000.0f, 0.0f, 0.0f});
    physics.update(0);

    // A drag that rests more than 50 ms before the release gives no fling.
    physics.press(0);
    physics.addDragDelta({0.0f, -40.0f}, 16 * kMs);
    physics.update(16 * kMs);
    physics.release(80 * kMs);
    physics.update(96 * kMs);
    EXPECT_EQ(physics.state(), DragPhysics::Idle);
    EXPECT_FLOAT_EQ(physics.position().y, -140.0f);

    // Samples newest first, weighted by erf of their age over the time constant: the newest (age 0) weighs
    // nothing, the one 16 ms older erf(0.763) and the next erf(1.526) - erf(0.763). The first step took
    // 20 ms (from the last frame at 96 ms): -500, then -1250 and -1875 units/s.
    physics.press(100 * kMs);
    physics.addDragDelta({0.0f, -10.0f}, 116 * kMs);
    physics.update(116 * kMs);
    physics.addDragDelta({0.0f, -20.0f}, 132 * kMs);
    physics.update(132 * kMs);
    physics.addDragDelta({0.0f, -30.0f}, 148 * kMs);
    physics.update(148 * kMs);
    physics.release(148 * kMs);
    EXPECT_NEAR(physics.velocity().y, -1056.83f, 0.05f);

    // A release at the bound with an outward velocity and hard bounds settles at once.
    DragPhysics atBound;
    atBound.setParams(viewParams(1e6f));
    atBound.setPositionAndBounds({0.0f, -4990.0f}, {0.0f, -5000.0f, 0.0f, 0.0f});
    atBound.update(0);
    atBound.press(0);
    atBound.addDragDelta({0.0f, -20.0f}, 16 * kMs);
    atBound.update(16 * kMs);
    EXPECT_EQ(atBound.position().y, -5000.0f) << "hard bounds clamp the drag";
    atBound.release(16 * kMs);
    atBound.update(32 * kMs);
    EXPECT_EQ(atBound.state(), DragPhysics::Idle);
    EXPECT_EQ(atBound.position().y, -5000.0f);
}

TEST(DragPhysicsTest, WheelAgainstTheMotionStopsItAndHeldSuspendsEverything) {
    DragPhysics physics;
    physics.setParams(viewParams(1e6f));
    physics.setPositionAndBounds({0.0f, -1000.0f}, {0.0f, -5000.0f, 0.0f, 0.0f});
    physics.update(0);
    physics.addWheel({0.0f, -5.0f}, 16 * kMs);
    physics.update(16 * kMs);
    ASSERT_LT(physics.velocity().y, 0.0f);
    physics.addWheel({0.0f, 1.0f}, 20 * kMs);
    EXPECT_EQ(physics.velocity().y, 0.0f);
    EXPECT_EQ(physics.sampleCount(), 0u);

    physics.setHeld(true);
    EXPECT_FALSE(physics.addWheel({0.0f, 1.0f}, 24 * kMs));
    const float y = physics.position().y;
    EXPECT_TRUE(physics.update(500 * kMs));
    EXPECT_EQ(physics.position().y, y);
    physics.animateTo({0.0f, -3000.0f}, 510 * kMs, 1.0f);
    EXPECT_EQ(physics.position().y, -3000.0f) << "held: a jump";
    EXPECT_NE(physics.state(), DragPhysics::Animate);
    physics.reset();

    // Clamped parameters, and a zero duration still takes one 1/60 s step onto the clamped target.
    DragPhysics::Params wild;
    wild.friction = 0.0f;
    wild.wheelTimeout = 5.0f;
    physics.setParams(wild);
    EXPECT_EQ(physics.params().friction, 0.1f);
    EXPECT_EQ(physics.params().wheelTimeout, 1.0f);
    physics.animateTo({0.0f, 100.0f}, 600 * kMs, 0.0f);
    EXPECT_NEAR(physics.position().y, 0.0f, 1e-3f) << "one step of the whole way";
    physics.update(616 * kMs);
    EXPECT_EQ(physics.position().y, 0.0f) << "passing the target ends on it";
    EXPECT_EQ(physics.state(), DragPhysics::Idle);
}

TEST(DragPhysicsTest, OverscrollIsHalvedWithResistanceAndNeverHappensWithHardBounds) {
    for (const float resistance : {0.5f, 1e6f}) {
        DragPhysics physics;
        physics.setParams(viewParams(resistance));
        physics.setPositionAndBounds({0.0f, 0.0f}, {0.0f, -500.0f, 0.0f, 0.0f});
        physics.update(0);
        physics.press(0);
        for (int i = 1; i <= 10; ++i) {
            physics.addDragDelta({0.0f, 10.0f}, i * 16 * kMs);
            physics.update(i * 16 * kMs);
        }
        EXPECT_FLOAT_EQ(physics.position().y, resistance < 1.0f ? 50.0f : 0.0f) << resistance;
        EXPECT_EQ(physics.overscrolled(), resistance < 1.0f);
    }
}

} // namespace
} // namespace F2
