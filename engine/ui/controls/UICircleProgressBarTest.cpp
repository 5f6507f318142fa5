#include "engine/ui/controls/UICircleProgressBar.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/CompositeWidgetTags.h"
#include "engine/ui/controls/UICircleMultiProgressBar.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kNothing{0, 0, 0, 255};

// Rings built from markup on a 100 x 100 root and drawn on the device; the pixels are read back. A ring is
// 84 wide at (8, 8): centre (50, 50), radius 42.
class CircleProgressPixelTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(GetParam(), 100, 100))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        ui::styles::installCssValueParser();
        registerCompositeWidgets();
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->m_uiScale = 1.0f;
        MVScreen::instance()->m_dpiFactor = 1.0f;
        MVScreen::instance()->setSize(100, 100, 0, false);
        root = new UIElement();
        root->setSize(100.0f, 100.0f);
    }
    void TearDown() override {
        if (root) {
            delete root;
            UIElement::deletePending();
            MVRenderer::releaseInstance();
            *MVScreen::instance() = m_savedScreen;
        }
        stop();
    }
    template <class T> T* build(const std::string& markup) {
        EXPECT_TRUE(UIBuilder::instance()->parser().buildFromText(root, markup));
        return dynamic_cast<T*>(root->lastChild());
    }
    renderer::api::PixelData draw() {
        UIElement::updateTree(root);
        root->render(*canvas);
        return render(kBlack);
    }
    // The pixel on the ring's middle line at the angle (radians, counter-clockwise from the right).
    static Rgba at(const renderer::api::PixelData& pixels, double angle) {
        const int x = static_cast<int>(std::lround(50.0 + 42.0 * std::cos(angle)));
        const int y = static_cast<int>(std::lround(50.0 - 42.0 * std::sin(angle)));
        return pixel(pixels, x, y);
    }

    test::TestUIEnvironment env;
    UIElement* root = nullptr;

private:
    MVScreen m_savedScreen;
};

constexpr double kPi = std::numbers::pi;

TEST_P(CircleProgressPixelTest, TheArcCoversTheProgressClockwiseFromTheTopOverTheRing) {
    auto* bar = build<UICircleProgressBar>("circle_progress(cp) w=84; h=84; x=8; y=8; {}");
    ASSERT_NE(bar, nullptr);
    bar->setColorRGB(255, 0, 0);
    bar->setRingColor(Color{0, 0, 255, 255});
    bar->clearFullColor();
    bar->setProgress(0.5, 200.0);
    env.advance(100);
    UIElement::updateTree(root);
    EXPECT_NEAR(bar->alpha(), 0.75f, 1e-3f) << "half-way through the fade";
    env.advance(100);
    const renderer::api::PixelData half = draw();
    EXPECT_NEAR(bar->alpha(), 0.5f, 1e-6f);
    // A half circle from -pi/2 to pi/2: the right side in the arc's colour, the left in the ring's.
    for (double angle : {0.0, kPi / 4.0, -kPi / 4.0})
        EXPECT_EQ(at(half, angle), kRed) << angle;
    for (double angle : {kPi, 3.0 * kPi / 4.0, -3.0 * kPi / 4.0})
        EXPECT_EQ(at(half, angle), kBlue) << angle;
    EXPECT_EQ(pixel(half, 50, 50), kNothing) << "stroked, not filled";

    // Complete: the whole circle, in the full colour once it is set.
    bar->setFullColor(Color{0, 255, 0, 255});
    bar->setProgress(1.0, 0.0);
    env.advance(1);
    const renderer::api::PixelData full = draw();
    for (double angle : {0.0, kPi / 2.0 + 0.3, kPi, -kPi / 2.0})
        EXPECT_EQ(at(full, angle), kGreen) << angle;
    ThemeManager::instance()->setTheme("black");
    ThemeManager::instance()->applyStyle(root);
    EXPECT_EQ(bar->alpha(), 0.0f) << "a style cannot change the progress";

    bar->setShader("default");
    const renderer::api::PixelData none = draw();
    for (double angle : {0.0, kPi})
        EXPECT_EQ(at(none, angle), kNothing) << "no drawing without the timer shader";
}

TEST_P(CircleProgressPixelTest, SegmentsFollowEachOtherFromTheTopAndValuesBeyondTheRingAreCut) {
    auto* bar = build<UICircleMultiProgressBar>("circle_multi_progress(cp) w=84; h=84; x=8; y=8; {}");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getAttribute("lineWidth"), "0");
    bar->values = {0.7f, 0.5f};
    bar->colors = {Color{255, 0, 0, 255}, Color{0, 255, 0, 255}};
    const renderer::api::PixelData pixels = draw();
    // 0.7 clockwise from the top reaches past the bottom; the second segment is what is left of the ring.
    for (double angle : {kPi / 4.0, 0.0, -kPi / 2.0, -0.85 * kPi})
        EXPECT_EQ(at(pixels, angle), kRed) << angle;
    for (double angle : {-0.95 * kPi, 3.0 * kPi / 4.0, kPi / 2.0 + 0.2})
        EXPECT_EQ(at(pixels, angle), kGreen) << angle;
    // Without "lineWidth" the line is 5 percent of 84: 4.2 pixels across the ring's middle line.
    EXPECT_EQ(pixel(pixels, 92, 50), kRed);
    EXPECT_EQ(pixel(pixels, 95, 50), kNothing);
    EXPECT_EQ(pixel(pixels, 89, 50), kNothing);

    EXPECT_TRUE(bar->setAttribute("lineWidth", "10"));
    EXPECT_EQ(bar->getAttribute("lineWidth"), "10");
    EXPECT_EQ(pixel(draw(), 89, 50), kRed) << "a wider line";
}

TEST_P(CircleProgressPixelTest, SegmentsWithoutColoursKeepTheRandomColoursTheyGet) {
    auto* bar = build<UICircleMultiProgressBar>("circle_multi_progress(cp) w=84; h=84; x=8; y=8; {}");
    ASSERT_NE(bar, nullptr);
    bar->values = {0.5f, 0.5f};
    const renderer::api::PixelData first = draw();
    ASSERT_EQ(bar->colors.size(), 2u);
    const Rgba right = at(first, 0.0);
    const Rgba left = at(first, kPi);
    for (const Color& color : bar->colors)
        EXPECT_EQ(color.a, 255);
    const renderer::api::PixelData second = draw();
    EXPECT_EQ(at(second, 0.0), right);
    EXPECT_EQ(at(second, kPi), left);
    EXPECT_EQ(right, (Rgba{bar->colors[0].r, bar->colors[0].g, bar->colors[0].b, 255}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CircleProgressPixelTest, renderer::canvastest::kBackends,
                         renderer::canvastest::backendName);

} // namespace
} // namespace F2
