#include "engine/ui/widgets/UIBoxShadow.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/widgets/BoxShadowGradient.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

// An element that fills its box with its colour, so that its silhouette is its rectangle.
class Block : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override {
        const auto [w, h] = getSize();
        canvas.fillRect({0.0f, 0.0f, w, h});
    }
};

// The program installs the style sheets' value parser at start-up.
class CssValues : public ::testing::Environment {
public:
    void SetUp() override { ui::styles::installCssValueParser(); }
    void TearDown() override { core::css::setValueParser(nullptr); }
};
const auto* const g_cssValues = ::testing::AddGlobalTestEnvironment(new CssValues);

TEST(UIBoxShadowTest, TextsGiveOffsetsBlurSpreadColourAndInset) {
    test::LogCapture log;
    const UIBoxShadow lower("0 5");
    EXPECT_TRUE(lower.valid());
    EXPECT_EQ(lower.vOffset(), 5.0f);
    EXPECT_EQ(lower.blur(), 0.0f);
    EXPECT_EQ(lower.color(), 0xFF000000u);
    const UIBoxShadow full("0 3 8 4 #102030 inset");
    EXPECT_TRUE(full.valid() && full.inset());
    EXPECT_EQ(full.blur(), 8.0f);
    EXPECT_EQ(full.spread(), 4.0f);
    EXPECT_EQ(full.color(), 0xFF102030u);
    const UIBoxShadow colourFirst("1 2 red 6");
    EXPECT_TRUE(colourFirst.valid());
    EXPECT_EQ(colourFirst.blur(), 0.0f);
    EXPECT_EQ(colourFirst.spread(), 6.0f);
    EXPECT_FALSE(UIBoxShadow("none").valid());
    EXPECT_FALSE(UIBoxShadow("initial").valid());
    EXPECT_TRUE(log.errors().empty());

    EXPECT_FALSE(UIBoxShadow("1 2 3 4 5").valid());
    EXPECT_TRUE(log.hasError("Failed to parse UIBoxShadow '1 2 3 4 5', unsupported argument type at 4"));
    EXPECT_FALSE(UIBoxShadow("7").valid());
    EXPECT_TRUE(log.hasError("Failed to parse UIBoxShadow '7', h-position and v-position are mandatory"));
    EXPECT_FALSE(UIBoxShadow("10% 2").valid());
    EXPECT_TRUE(log.hasError("Failed to parse UIBoxShadow '10% 2', invalid position format"));

    // The stroke gradient: full on the kept side, none on the other, alpha rounded.
    EXPECT_EQ(BoxShadowGradient::shade(0x80FFFFFFu, 0.5f, 1.0f, false), 0x40FFFFFFu);
    EXPECT_EQ(BoxShadowGradient::shade(0x80FFFFFFu, 0.5f, -1.0f, false), 0x00FFFFFFu);
    EXPECT_EQ(BoxShadowGradient::shade(0xFFFFFFFFu, 2.0f, -1.0f, true), 0xFFFFFFFFu);
}

// Shadows drawn through the canvas on the device and read back: a blue 60 x 40 block at (50, 50) on black.
class UIBoxShadowPixelTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(GetParam(), 200, 200))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        root = new UIElement();
        root->setSize(200, 200);
        block = new Block();
        block->setPosition(50, 50);
        block->setSize(60, 40);
        block->setColor(0, 0, 255, 255);
        root->appendChild(block);
    }
    void TearDown() override {
        delete root;
        UIElement::deletePending();
        MVRenderer::releaseInstance();
        stop();
    }
    renderer::api::PixelData frame() {
        root->render(*canvas);
        return render(0xFF000000u);
    }

    UIElement* root = nullptr;
    UIElement* block = nullptr;
};

TEST_P(UIBoxShadowPixelTest, AnOuterShadowLiesUnderTheElementAndIsCachedWhileTheSizeStays) {
    block->setAttribute("boxShadow", "10 10 0 0 #FF0000");
    ASSERT_NE(block->boxShadow(), nullptr);
    const auto pixels = frame();
    EXPECT_EQ(pixel(pixels, 115, 95), (Rgba{255, 0, 0, 255})); // beyond the block's bottom right corner
    EXPECT_EQ(pixel(pixels, 80, 70), (Rgba{0, 0, 255, 255}));  // the block covers its shadow
    EXPECT_EQ(pixel(pixels, 45, 45), (Rgba{0, 0, 0, 255}));    // nothing up and left
    EXPECT_EQ(pixel(pixels, 125, 105), (Rgba{0, 0, 0, 255}));  // nor past the offset shadow

    UIBoxShadow* shadow = block->boxShadow();
    ASSERT_TRUE(shadow->hasCache());
    block->setAttribute("boxShadow", "10 10 0 0 #FF0000");
    EXPECT_EQ(block->boxShadow(), shadow);
    EXPECT_EQ(pixel(frame(), 115, 95), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(shadow->hasCache());

    // A new size renders it anew.
    block->setSize(80, 40);
    const auto wider = frame();
    EXPECT_EQ(pixel(wider, 135, 95), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(wider, 115, 95), (Rgba{255, 0, 0, 255}));

    // A blurred shadow fades out past its edge.
    block->setSize(60, 40);
    block->setAttribute("boxShadow", "0 0 8 0 #FF0000");
    const auto blurred = frame();
    const int near = pixel(blurred, 80, 92)[0], far = pixel(blurred, 80, 98)[0];
    EXPECT_GT(near, 0);
    EXPECT_LT(far, near);
    EXPECT_EQ(pixel(blurred, 80, 120), (Rgba{0, 0, 0, 255}));
}

TEST_P(UIBoxShadowPixelTest, AnInsetShadowCoversTheElementsBorderAfterItsBackground) {
    block->setAttribute("boxShadow", "0 0 0 10 inset #FF0000");
    const auto pixels = frame();
    EXPECT_EQ(pixel(pixels, 55, 55), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(pixels, 105, 85), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(pixels, 80, 70), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(pixels, 45, 45), (Rgba{0, 0, 0, 255}));

    // A spread of half the height or more leaves no inner part: the whole element is shadow.
    block->setAttribute("boxShadow", "0 0 0 20 inset #FF0000");
    EXPECT_EQ(pixel(frame(), 80, 70), (Rgba{255, 0, 0, 255}));
}

TEST_P(UIBoxShadowPixelTest, ARectangleShadowHasASolidCoreAndAFadingRim) {
    const UIBoxShadow plain(0, 0, 0, 0, 0xFFFF0000u, false);
    plain.drawRect(*canvas, 20, 20, 40, 40);
    const UIBoxShadow soft(0, 0, 6, 0, 0xFFFF0000u, false);
    soft.drawRect(*canvas, 100, 20, 60, 60);
    const auto pixels = render(0xFF000000u);
    EXPECT_EQ(pixel(pixels, 40, 40), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(pixels, 65, 40), (Rgba{0, 0, 0, 255}));
    const int core = pixel(pixels, 130, 50)[0];
    const int rimInside = pixel(pixels, 102, 50)[0];
    const int rimOutside = pixel(pixels, 97, 50)[0];
    EXPECT_EQ(core, 255);
    EXPECT_GT(rimInside, rimOutside);
    EXPECT_LT(rimInside, 255);
    EXPECT_EQ(pixel(pixels, 90, 50)[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, UIBoxShadowPixelTest, renderer::canvastest::kBackends,
                         renderer::canvastest::backendName);

} // namespace
} // namespace F2
