#include "engine/ui/controls/UIProgressBar.h"

#include "engine/text/UString.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/controls/UIBtnProgressBar.h"
#include "engine/ui/controls/testing/CompositeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace F2 {
namespace {

class ProgressBarTest : public test::CompositeFixture {
protected:
    UIProgressBar* makeBar() { return buildAs<UIProgressBar>("progress_bar(pb) w=200; h=6; {}"); }
};

TEST_F(ProgressBarTest, BuiltFromMarkupWithTheFillInsideTheTrack) {
    UIProgressBar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->background(), nullptr);
    ASSERT_NE(bar->fill(), nullptr);
    EXPECT_EQ(bar->background()->parent(), bar);
    EXPECT_EQ(bar->fill()->parent(), bar->background());
    EXPECT_FALSE(bar->fill()->isVisible()) << "empty until a fraction is set";
    EXPECT_FLOAT_EQ(bar->getWidth(), 200.0f) << "the markup's size, not the template's";
}

TEST_F(ProgressBarTest, AShownBarAnimatesItsFillFromASliverToTheFractionOverTheDrivenClock) {
    UIProgressBar* bar = makeBar();
    frame(0);
    bar->setProgress(0.5f, 400.0);
    EXPECT_FLOAT_EQ(bar->progress(), 0.5f);
    EXPECT_TRUE(bar->fill()->isVisible());

    frame(0);
    EXPECT_NEAR(bar->fill()->percentWidth(), 1.5f, 1e-4f) << "starts at 1.5 percent";
    run(200);
    const float halfWay = 1.5f + 48.5f * easeOutCirc(0.5f);
    EXPECT_NEAR(bar->fill()->percentWidth(), halfWay, 1e-3f) << "circular ease-out";
    EXPECT_NEAR(bar->fill()->getWidth(), 200.0f * halfWay / 100.0f, 0.01f);
    run(200);
    EXPECT_NEAR(bar->fill()->percentWidth(), 50.0f, 1e-4f);
    EXPECT_NEAR(bar->fill()->getWidth(), 100.0f, 0.01f);
    EXPECT_FALSE(bar->fill()->hasAnimationGroup());

    // From a stored fraction the next animation starts there, and a later call replaces a running one.
    bar->setProgress(1.0f, 1000.0);
    run(100);
    bar->setProgress(0.25f, 400.0);
    run(1000);
    EXPECT_NEAR(bar->fill()->percentWidth(), 25.0f, 1e-4f) << "the earlier animation no longer writes";
}

TEST_F(ProgressBarTest, FractionsAreClampedAndEmptyOrHiddenBarsSetTheFillAtOnce) {
    UIProgressBar* bar = makeBar();
    struct Case {
        float fraction;
        float stored;
        bool fillShown;
    };
    const Case cases[] = {
        {1.7f, 1.0f, true},
        {-0.2f, 0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
        {0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        bar->setProgress(c.fraction, 400.0);
        EXPECT_FLOAT_EQ(bar->progress(), c.stored) << c.fraction;
        EXPECT_EQ(bar->fill()->isVisible(), c.fillShown) << c.fraction;
        run(400);
        EXPECT_NEAR(bar->fill()->percentWidth(), c.stored * 100.0f, 1e-4f) << c.fraction;
    }

    bar->hide();
    bar->setProgress(0.3f, 400.0);
    EXPECT_FALSE(bar->fill()->hasAnimationGroup()) << "a hidden bar does not animate";
    EXPECT_FLOAT_EQ(bar->fill()->percentWidth(), 30.0f);

    bar->setFillStretch(2.0f);
    EXPECT_EQ(bar->fill()->widthMode(), SizeStretch);
    EXPECT_FLOAT_EQ(bar->fill()->stretchWidth(), 2.0f);
}

TEST_F(ProgressBarTest, AttributesFallToTheControlAndACloneHasItsOwnPartsAndProgressWithoutAnimation) {
    UIProgressBar* bar = makeBar();
    EXPECT_EQ(bar->getAttribute("template"), "progress_bar");
    EXPECT_TRUE(bar->setAttribute("maxLines", "3"));
    EXPECT_EQ(bar->getAttribute("maxLines"), "3");
    frame(0);
    bar->setProgress(0.6f, 400.0);

    std::unique_ptr<UIElement> copy(bar->clone());
    auto* clone = dynamic_cast<UIProgressBar*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->progress(), 0.6f);
    ASSERT_NE(clone->fill(), nullptr);
    EXPECT_NE(clone->fill(), bar->fill());
    EXPECT_EQ(clone->fill()->parent(), clone->background());
    EXPECT_FALSE(clone->fill()->hasAnimationGroup());
}

TEST_F(ProgressBarTest, AButtonProgressBarBuildsItsPartsAtOnceAndItsTextsAreTheLabels) {
    UIBtnProgressBar made;
    EXPECT_NE(made.label(), nullptr) << "parts come with construction";

    auto* bar = buildAs<UIBtnProgressBar>("btn_progress(bp) w=120; text=Loading; {}");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->label(), nullptr);
    ASSERT_NE(bar->progressClip(), nullptr);
    ASSERT_NE(bar->progressFill(), nullptr);
    EXPECT_EQ(bar->progressFill()->parent(), bar->progressClip());
    EXPECT_EQ(bar->label()->text(), "Loading");
    EXPECT_EQ(bar->text(), "") << "the bar keeps no text of its own";

    std::unique_ptr<UIElement> copy(bar->clone());
    auto* clone = static_cast<UIBtnProgressBar*>(copy.get());
    EXPECT_EQ(clone->childCount(), bar->childCount()) << "the parts once, not twice";
    ASSERT_NE(clone->label(), nullptr);
    EXPECT_EQ(clone->label()->text(), "Loading");
    EXPECT_NE(clone->label(), bar->label());

    bar->setTextLocKey("desktop.loading");
    EXPECT_EQ(bar->label()->textLocKey(), "desktop.loading");
    EXPECT_EQ(bar->textLocKey(), "");
}

} // namespace
} // namespace F2
