#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;

// A white button built from markup, drawn with the program's faces on black through the device and read
// back: the red channel of a pixel is the ink there.
class UIButtonDrawTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(GetParam(), 200, 60))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* gpu = device;
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        canvas->setFontManager(MVRenderer::instance()->fontManager());
        registerBasicWidgets();
        root = new UIElement();
        root->setSize(200, 60);
        UIBuilder::instance()->parser().buildFromText(
            root, "button(b) x=10; y=10; w=180; h=40; textDecorationStyle=solid; {}");
        button = dynamic_cast<UIButton*>(root->findChild("b"));
        ASSERT_NE(button, nullptr);
        button->setColor(255, 255, 255, 255);
        button->setText(UString::fromUtf8("WIDE BUTTON"));
    }
    void TearDown() override {
        delete root;
        UIElement::deletePending();
        if (canvas)
            canvas->setFontManager(nullptr);
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        fonts.reset();
        stop();
    }
    renderer::api::PixelData frame() {
        root->render(*canvas);
        return render(0xFF000000u);
    }
    // The lit pixels of each row of the button's box.
    static std::vector<int> litPerRow(const renderer::api::PixelData& data) {
        std::vector<int> rows;
        for (int y = 10; y < 50; ++y) {
            int lit = 0;
            for (int x = 10; x < 190; ++x)
                lit += pixel(data, x, y)[0] > 128 ? 1 : 0;
            rows.push_back(lit);
        }
        return rows;
    }

    test::TestUIEnvironment env;
    std::unique_ptr<renderer::testing::FontEnvironment> fonts;
    UIElement* root = nullptr;
    UIButton* button = nullptr;
};

TEST_P(UIButtonDrawTest, TheTextIsDrawnCentredAndAnUnderlineRunsUnderIt) {
    const auto plain = frame();
    int left = 200, right = -1, ink = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (pixel(plain, x, y)[0] <= 128)
                continue;
            ++ink;
            left = std::min(left, x);
            right = std::max(right, x);
            // Nothing outside the button's box.
            EXPECT_TRUE(x >= 10 && x < 190 && y >= 10 && y < 50) << x << "," << y;
        }
    }
    ASSERT_GT(ink, 50);
    // Centred: the margins left and right of the text differ by at most a couple of pixels.
    EXPECT_NEAR(left - 10, 189 - right, 3);
    const int width = right - left + 1;

    button->setAttribute("textDecoration", "underline");
    const auto underlined = frame();
    const std::vector<int> before = litPerRow(plain), after = litPerRow(underlined);
    int underlineRows = 0;
    for (std::size_t row = 0; row < after.size(); ++row) {
        if (after[row] >= width * 9 / 10 && before[row] < width * 9 / 10)
            ++underlineRows;
    }
    EXPECT_GE(underlineRows, 1);
    EXPECT_LE(underlineRows, 2);

    // A reveal over 200 ms draws part of the line first.
    button->setTextDecoration(UIButton::Underline, 200);
    env.advance(100);
    const std::vector<int> half = litPerRow(frame());
    int longest = 0;
    for (std::size_t row = 0; row < half.size(); ++row)
        longest = std::max(longest, half[row] - before[row]);
    EXPECT_GT(longest, width / 4);
    EXPECT_LT(longest, width * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, UIButtonDrawTest, renderer::canvastest::kBackends,
                         renderer::canvastest::backendName);

TEST(UIButtonAttributesTest, TextsReadBackAsTheTableSays) {
    registerBasicWidgets();
    UIButton button;
    const struct {
        const char* name;
        const char* value;
        const char* readBack;
    } cases[] = {
        {"textDecoration", "Underline|LINETHROUGH", "underline|linethrough"},
        {"textDecoration", "overline|blink", "overline"},
        {"textDecorationStyle", "Dashed", "solid"},
        {"textDecorationStyle", "wavy", "wavy"},
        {"repeatDuration", "-5", "0"},
        {"repeatAccelerationDuration", "40", "40"},
        {"iconAlign", "stretch", "center"},
        {"iconAlign", "fill", "fill"},
        {"uppercase", "1", "true"},
        {"maxFontScale", "0.5", "0.5"},
        {"icon", "no_such_image", "no_such_image"},
        {"class", "primary", "primary"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(button.setAttribute(c.name, c.value)) << c.name;
        EXPECT_EQ(button.getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    EXPECT_EQ(button.decorationFlags(), UIButton::Overline);
}

TEST(UIButtonAttributesTest, SelectionTextsAndTheAnimationGoneWithANewText) {
    test::TestUIEnvironment env;
    UIButton button;
    button.setSize(100, 20);
    button.setText(UString::fromUtf8("abc"));
    button.setTextSelectable(true);
    button.selectAllText();
    EXPECT_EQ(button.selectedText().toUtf8(), "abc\n");
    EXPECT_TRUE(button.copySelection());
    EXPECT_EQ(env.clipboard, "abc\n");
    button.clearTextSelection();
    EXPECT_EQ(button.selectedText().toUtf8(), "");
    EXPECT_TRUE(button.copySelection());
    EXPECT_EQ(env.clipboard, "");
    button.setTextSelectable(false);
    EXPECT_FALSE(button.copySelection());

    button.setTextAnimated(UString::fromUtf8("abd"), 0, 300.0f);
    EXPECT_NE(button.textAnimation(), nullptr);
    EXPECT_EQ(button.text(), "abd");
    button.setText(UString::fromUtf8("x"));
    EXPECT_EQ(button.textAnimation(), nullptr);
    button.setTextAnimated(UString::fromUtf8("y"), 7, 300.0f);
    EXPECT_EQ(button.textAnimation(), nullptr);
    EXPECT_EQ(button.text(), "y");
}

} // namespace
} // namespace F2
