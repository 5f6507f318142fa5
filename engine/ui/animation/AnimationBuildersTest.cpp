#include "engine/ui/animation/AnimationBuilders.h"

#include "engine/ui/animation/Easing.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

TEST(Easing, CurvesAtTheirEndsAndMidpoints) {
    struct Case {
        const char* name;
        EasingFunction curve;
        float atStart, atMiddle, atEnd;
    };
    const Case cases[] = {
        {"linear", easeLinear, 0.0f, 0.5f, 1.0f},
        {"css ease", easeCss, 0.0f, 0.3125f, 1.0f},
        {"css ease-in", easeCssIn, 0.0f, 0.6575f, 1.0f},
        {"css ease-out", easeCssOut, 0.0f, 0.3425f, 1.0f},
        {"css ease-in-out", easeCssInOut, 0.0f, 0.5f, 1.0f},
        {"in circ", easeInCirc, 0.0f, 0.1339746f, 1.0f},
        {"out circ", easeOutCirc, 0.0f, 0.8660254f, 1.0f},
        {"in-out circ", easeInOutCirc, 0.0f, 0.5f, 1.0f},
        {"out back overshoots", easeOutBack, 0.0f, 1.0876975f, 1.0f},
        {"out bounce", easeOutBounce, 0.0f, 0.765625f, 1.0f},
        {"out wobble overshoots", easeOutWobble, 0.0f, 1.8533528f, 1.0f},
        {"out quart", easeOutQuart, 0.0f, 0.9375f, 1.0f},
        {"out sine", easeOutSine, 0.0f, 0.70710677f, 1.0f},
        {"sine wave", easeSineWave, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0.0f), c.atStart, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(0.5f), c.atMiddle, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(1.0f), c.atEnd, 1e-6f) << c.name;
    }
    EXPECT_NEAR(easeInOutCirc(0.25f), 0.0669873f, 1e-6f) << "the first half";
    EXPECT_NEAR(easeOutBounce(0.2f), 0.3025f, 1e-6f) << "the first arc";
    EXPECT_EQ(easeOutWobble(1.0f), 1.0f) << "exactly";
}

// Animations started by hand on one element, as its group starts and updates them, with the clock driven.
class AnimationTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        element = add(root, 0, 0, 100, 50, "element");
    }
    void TearDown() override {
        setAnimationDurationScale(1.0f);
        ElementFixture::TearDown();
    }
    std::unique_ptr<IAnimation> run(IAnimationBuilder&& builder) {
        std::unique_ptr<IAnimation> animation = builder.build();
        animation->start(element);
        return animation;
    }
    bool at(IAnimation& animation, std::int64_t ms) {
        env.advance(ms);
        return animation.update();
    }

    UIElement* element = nullptr;
    int finished = 0;
};

TEST_F(AnimationTest, ARunPassedTwiceOverCountsItsCyclesAndContinuesHalfWay) {
    OpacityAnimation fade(100.0f, 0.0f, 1.0f);
    fade.repeatCount = 5;
    fade.onFinish = [this] { ++finished; };
    auto animation = run(std::move(fade));
    EXPECT_FALSE(at(*animation, 350));
    EXPECT_FLOAT_EQ(element->opacity(), 1.0f) << "the end of the run passed";
    EXPECT_FALSE(at(*animation, 0));
    EXPECT_FLOAT_EQ(element->opacity(), 0.5f) << "two runs skipped, the next one half-way";
    EXPECT_FALSE(at(*animation, 50));
    EXPECT_FALSE(at(*animation, 100));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(at(*animation, 100)) << "1 + 2 skipped + 3 more runs";
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(at(*animation, 500));
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimationTest, RepeatsRunBackwardsUnlessTheyKeepTheirDirection) {
    OpacityAnimation swing(100.0f, 0.0f, 1.0f);
    swing.repeatCount = 1;
    swing.sameDirectionOnRepeat = false;
    swing.onFinish = [this] { ++finished; };
    auto animation = run(std::move(swing));
    at(*animation, 50);
    EXPECT_FLOAT_EQ(element->opacity(), 0.5f);
    at(*animation, 50);
    EXPECT_FLOAT_EQ(element->opacity(), 1.0f);
    at(*animation, 25);
    EXPECT_FLOAT_EQ(element->opacity(), 0.75f) << "on its way back";
    EXPECT_TRUE(at(*animation, 75));
    EXPECT_FLOAT_EQ(element->opacity(), 0.0f);
    EXPECT_EQ(finished, 1);

    OpacityAnimation flip(0.0f, 0.0f, 1.0f);
    flip.repeatCount = -1;
    flip.sameDirectionOnRepeat = false;
    auto forever = run(std::move(flip));
    EXPECT_FALSE(at(*forever, 0));
    EXPECT_FLOAT_EQ(element->opacity(), 1.0f) << "no duration: progress 1 at once";
    EXPECT_FALSE(at(*forever, 1));
    EXPECT_FLOAT_EQ(element->opacity(), 0.0f) << "and the direction turns on every update";
}

TEST_F(AnimationTest, TheSpeedSwitchScalesAnimationsBuiltAfterIt) {
    OpacityAnimation before(100.0f, 0.0f, 1.0f);
    auto built = before.build();
    setAnimationDurationScale(2.0f);
    built->start(element);
    at(*built, 50);
    EXPECT_FLOAT_EQ(element->opacity(), 0.5f) << "built at the old scale";

    OpacityAnimation slow(100.0f, 0.0f, 1.0f);
    slow.delay = 50.0f;
    auto animation = run(std::move(slow));
    EXPECT_FALSE(at(*animation, 150));
    EXPECT_FLOAT_EQ(element->opacity(), 0.25f) << "delay 100 and duration 200 at twice the time";
    EXPECT_TRUE(at(*animation, 150));
}

TEST_F(AnimationTest, UnsetStartValuesAreReadWhenTheFirstStepRunsAfterTheDelay) {
    element->setOpacity(0.2f);
    OpacityAnimation fade(100.0f, 0.0f, 1.0f);
    fade.from.reset();
    fade.delay = 300.0f;
    auto animation = run(std::move(fade));
    at(*animation, 200);
    EXPECT_FLOAT_EQ(element->opacity(), 0.2f) << "still in the delay";
    element->setOpacity(0.6f);
    at(*animation, 150);
    EXPECT_FLOAT_EQ(element->opacity(), 0.8f);
}

TEST_F(AnimationTest, FinishingInsideTheDelayAppliesTheEndOnce) {
    ResizeAnimation grow(100.0f, 300.0f, 80.0f);
    grow.delay = 500.0f;
    grow.onFinish = [this] { ++finished; };
    auto animation = run(std::move(grow));
    animation->finish();
    EXPECT_FLOAT_EQ(element->width(), 300.0f);
    EXPECT_FLOAT_EQ(element->height(), 80.0f);
    animation->finish();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(at(*animation, 700));
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimationTest, AlphaShowsAHiddenElementAndHidesItAtZero) {
    element->hide();
    UIElement* child = add(element, 0, 0, 10, 10, "child");
    AlphaAnimation in(100.0f, 1.0f);
    auto animation = run(std::move(in));
    EXPECT_TRUE(element->isVisible());
    EXPECT_FLOAT_EQ(element->alpha(), 0.0f);
    at(*animation, 40);
    EXPECT_FLOAT_EQ(element->alpha(), 0.4f);
    EXPECT_FLOAT_EQ(child->alpha(), 0.4f) << "the subtree follows";

    AlphaAnimation out(100.0f, 0.0f);
    out.syncVisibility = true;
    auto fadeOut = run(std::move(out));
    EXPECT_TRUE(at(*fadeOut, 100));
    EXPECT_FALSE(element->isVisible());
}

TEST_F(AnimationTest, TranslateJumpsByItsStartOffsetAndSlidesBack) {
    element->setPosition(30.0f, 40.0f);
    TranslateAnimation slide(100.0f, 0.0f, -20.0f);
    auto animation = run(std::move(slide));
    EXPECT_FLOAT_EQ(element->y(), 20.0f);
    at(*animation, 50);
    EXPECT_FLOAT_EQ(element->y(), 30.0f);
    at(*animation, 50);
    EXPECT_FLOAT_EQ(element->y(), 40.0f);
    EXPECT_FLOAT_EQ(element->x(), 30.0f);
}

TEST_F(AnimationTest, ScalingAboutTheCentreKeepsTheCentreInPlace) {
    auto animation = run(ScaleAnimation(200.0f, 1.0f, 0.8f));
    for (int step = 0; step < 4; ++step) {
        at(*animation, 50);
        EXPECT_FLOAT_EQ(element->x(), 100.0f * 0.5f * (1.0f - element->scaleX())) << step;
        EXPECT_FLOAT_EQ(element->y(), 50.0f * 0.5f * (1.0f - element->scaleY())) << step;
    }
    EXPECT_FLOAT_EQ(element->scaleX(), 1.0f);
}

TEST_F(AnimationTest, PercentSizesFollowTheParent) {
    ResizeInParcentAnimation half(100.0f);
    half.widthFrom = 100.0f;
    half.widthTo = 50.0f;
    auto animation = run(std::move(half));
    at(*animation, 100);
    EXPECT_FLOAT_EQ(element->percentWidth(), 50.0f);
    EXPECT_FLOAT_EQ(element->width(), 400.0f) << "half of the 800 of the root";
}

TEST_F(AnimationTest, AnimationsOfADestroyedElementNeverComplete) {
    OpacityAnimation fade(100.0f, 0.0f, 1.0f);
    fade.onFinish = [this] { ++finished; };
    auto animation = run(std::move(fade));
    element->removeFromParent();
    delete element;
    EXPECT_FALSE(at(*animation, 200));
    animation->finish();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(at(*animation, 1));
}

} // namespace
} // namespace F2
