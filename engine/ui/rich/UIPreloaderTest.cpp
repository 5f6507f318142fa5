#include "engine/ui/rich/UIPreloader.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace F2 {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class PreloaderTest : public test::RichFixture {
protected:
    // The share of the ring's samples (radius r around c) that are bright red, and that are faint red.
    std::pair<double, double> ringShares(const renderer::api::PixelData& pixels, float cx, float cy,
                                         float r) {
        int bright = 0, faint = 0;
        constexpr int kSamples = 360;
        for (int i = 0; i < kSamples; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / kSamples;
            const auto p = at(pixels, static_cast<int>(std::lround(cx + r * std::cos(angle))),
                              static_cast<int>(std::lround(cy + r * std::sin(angle))));
            if (p[0] > 200)
                ++bright;
            else if (p[0] > 30 && p[0] < 80)
                ++faint;
        }
        return {double(bright) / kSamples, double(faint) / kSamples};
    }
};

TEST_F(PreloaderTest, TheArcGrowsAndShrinksAsItTurns) {
    auto* p = build<UIPreloader>("preloader(p) x=0; y=0; w=30; h=30; {}");
    ASSERT_NE(p, nullptr);
    const struct {
        float t, gap, rotation;
    } steps[] = {{0.0f, 0.2f, 0.2f * kPi},
                 {0.25f, 0.55f, kPi + 0.55f * kPi},
                 {0.5f, 0.9f, 0.9f * kPi},
                 {0.75f, 0.55f, kPi + 0.55f * kPi}};
    for (const auto& s : steps) {
        p->step(s.t);
        EXPECT_NEAR(p->arcGap(), s.gap, 1e-5f) << s.t;
        EXPECT_NEAR(p->rotation(), s.rotation, 1e-5f) << s.t;
    }
    // Built from its template, the animation runs on the clock: a quarter cycle in.
    env.advance(500);
    UIElement::updateTree(root);
    EXPECT_NEAR(p->arcGap(), 0.55f, 0.02f);
    p->hide();
    env.advance(500);
    UIElement::updateTree(root);
    EXPECT_NEAR(p->arcGap(), 0.55f, 0.02f) << "no steps while hidden";
}

TEST_F(PreloaderTest, ThePacksTemplateGivesItsColourWithoutAnError) {
    test::LogCapture log;
    auto* p = build<UIPreloader>("preloader(p) w=30; h=30; color=#FF0000; {}");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_EQ(p->getColor(), (Color{255, 255, 255, 255}))
        << "the template's root style comes after the markup's";
    EXPECT_EQ(p->backgroundName(), "black");
}

TEST_F(PreloaderTest, ATrackAndABrightArcOfOneMinusTheGap) {
    auto* p = build<UIPreloader>("preloader(p) x=100; y=100; w=100; h=100; {}");
    ASSERT_NE(p, nullptr);
    p->stopAnimations();
    p->setColor(255, 0, 0, 255);
    p->step(0.0f);
    // A pen 7 wide (0.07 x 100) on radii of 50 - 4 = 46.
    auto [bright, faint] = ringShares(drawn(), 150, 150, 46);
    EXPECT_NEAR(bright, 0.8, 0.03);
    EXPECT_NEAR(faint, 0.2, 0.03) << "the track at a fifth of the alpha";
    p->step(0.5f);
    std::tie(bright, faint) = ringShares(drawn(), 150, 150, 46);
    EXPECT_NEAR(bright, 0.1, 0.03);
    EXPECT_NEAR(faint, 0.9, 0.03);
    EXPECT_EQ(ringShares(drawn(), 150, 150, 40), std::make_pair(0.0, 0.0)) << "inside the pen";
}

TEST_F(PreloaderTest, InProgressShowsAndHides) {
    auto* p = build<UIPreloader>("preloader(p) w=15; h=15; alpha=0; transition=alpha 500ms; {}");
    ASSERT_NE(p, nullptr);
    p->setAttribute("inProgress", "false");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->alpha(), 0.0f);
    EXPECT_EQ(p->getAttribute("inProgress"), "false");
    p->step(0.3f);
    const float gap = p->arcGap();
    p->setAttribute("inProgress", "true");
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->getAttribute("inProgress"), "true");
    EXPECT_EQ(p->arcGap(), gap) << "from alpha 0 it only fades in";
    env.advance(600);
    UIElement::updateTree(root);
    EXPECT_EQ(p->alpha(), 1.0f);
    p->step(0.3f);
    p->setAttribute("inProgress", "true");
    EXPECT_EQ(p->arcGap(), 0.0f) << "at alpha 1 it starts again";
    EXPECT_EQ(p->rotation(), 0.0f);
}

} // namespace
} // namespace F2
