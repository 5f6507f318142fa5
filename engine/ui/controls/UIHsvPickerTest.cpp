#include "engine/ui/controls/UIHsvPicker.h"

#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/controls/testing/ScrollFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

std::uint32_t packed(Color c) {
    return c.packed() & 0xFFFFFFu;
}

TEST(UIHsvPickerTest, ColoursSurviveTheTripThroughHueSaturationAndValue) {
    struct Case {
        std::uint32_t rgb; // red in the low byte
        float h, s, v;
    };
    const Case cases[] = {
        {0x0000FF, 0.0f, 1.0f, 1.0f},
        {0x00FF00, 1.0f / 3.0f, 1.0f, 1.0f},
        {0xFF0000, 2.0f / 3.0f, 1.0f, 1.0f},
        {0x000000, 0.0f, 0.0f, 0.0f},
        {0x808080, 0.0f, 0.0f, 128.0f / 255.0f},
        {0xFFFFFF, 0.0f, 0.0f, 1.0f},
        {0xC08020, 0.5666667f, 0.8333333f, 0.7529412f},
        {0x4000FF, 0.9581699f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const auto [h, s, v] = UIHsvPicker::rgbToHsv(c.rgb | 0xAB000000u);
        EXPECT_NEAR(h, c.h, 1e-5f) << std::hex << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << std::hex << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << std::hex << c.rgb;

        UIHsvPicker picker;
        picker.setHsv(0.5f, 0.5f, 0.5f);
        std::vector<Color> emitted;
        const auto keep = picker.colorChanged.connect([&](Color color) { emitted.push_back(color); });
        picker.setHsv(h, s, v);
        if (std::abs(h - 0.5f) > 0.006f || std::abs(s - 0.5f) > 0.006f || std::abs(v - 0.5f) > 0.006f) {
            ASSERT_EQ(emitted.size(), 1u) << std::hex << c.rgb;
            EXPECT_EQ(packed(emitted[0]), c.rgb) << std::hex << c.rgb;
            EXPECT_EQ(emitted[0].a, 255);
        }
    }
}

TEST(UIHsvPickerTest, SmallChangesAreIgnored) {
    UIHsvPicker picker;
    int emitted = 0;
    const auto keep = picker.colorChanged.connect([&](Color) { ++emitted; });
    picker.setHsv(0.5f, 0.5f, 0.5f);
    ASSERT_EQ(emitted, 1);
    picker.setHsv(0.504f, 0.5f, 0.5f);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(std::get<0>(picker.hsv()), 0.5f);
    picker.setHsv(0.506f, 0.5f, 0.5f);
    EXPECT_EQ(emitted, 2);
    picker.setBrightness(0.2f);
    EXPECT_EQ(std::get<2>(picker.hsv()), 0.2f);

    picker.setAttribute("hue", "0.25");
    picker.setAttribute("cursor_scale", "1.5");
    picker.setAttribute("cursor", "no_such_image");
    EXPECT_EQ(picker.getAttribute("hue"), "0.25");
    EXPECT_EQ(picker.getAttribute("saturation"), "0.5");
    EXPECT_EQ(picker.getAttribute("brightness"), "0.2");
    EXPECT_EQ(picker.getAttribute("cursor"), "no_such_image");
    EXPECT_EQ(picker.getAttribute("cursor_scale"), "1.5");
}

using UIHsvPickerPointerTest = test::ScrollFixture;

TEST_F(UIHsvPickerPointerTest, PressingAndDraggingPicks) {
    build("hsvpicker(p) x=100; y=100; w=200; h=100; {}");
    auto* picker = dynamic_cast<UIHsvPicker*>(root->findChild("p"));
    ASSERT_NE(picker, nullptr);
    std::vector<std::uint32_t> picked;
    const auto keep = picker->colorChanged.connect([&](Color c) { picked.push_back(packed(c)); });
    press(100, 100);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.back(), 0x0000FFu) << "top left: hue 0, full saturation";
    dragTo(100.05f, 100.05f);
    EXPECT_EQ(picked.size(), 1u) << "a move of 0.1 or less changes nothing";
    dragTo(300, 200);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked.back(), 0xFFFFFFu) << "bottom right: hue 1, no saturation";
    release(300, 200);
    dragTo(200, 100);
    EXPECT_EQ(picked.size(), 2u) << "released: moves pick nothing";
}

class UIHsvPickerDrawTest : public test::DeviceFixture {};

TEST_F(UIHsvPickerDrawTest, ThePaletteShowsEveryHueAtTheBrightness) {
    using Canvas = renderer::canvastest::GlCanvasFixture;
    auto* picker = new UIHsvPicker();
    picker->setPosition(100.0f, 100.0f);
    picker->setSize(200.0f, 100.0f);
    root->appendChild(picker);
    // Pixel centres lie half a pixel into the palette, a little off the pure hue or saturation.
    auto near = [](renderer::canvastest::Rgba got, renderer::canvastest::Rgba want) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(got[static_cast<std::size_t>(i)] - want[static_cast<std::size_t>(i)]) > 20)
                return false;
        return true;
    };
    renderer::api::PixelData pixels = drawn();
    ASSERT_NE(picker->paletteEffect(), UIHsvPicker::kNoEffect);
    EXPECT_TRUE(near(Canvas::pixel(pixels, 101, 101), {255, 0, 0, 255})) << "hue 0 at the top";
    EXPECT_TRUE(near(Canvas::pixel(pixels, 166, 101), {0, 255, 0, 255})) << "a third across: green";
    EXPECT_TRUE(near(Canvas::pixel(pixels, 200, 101), {0, 255, 255, 255})) << "half way: cyan";
    EXPECT_TRUE(near(Canvas::pixel(pixels, 200, 199), {255, 255, 255, 255})) << "no saturation at the bottom";
    EXPECT_TRUE(near(Canvas::pixel(pixels, 50, 50), {0, 0, 0, 255}));
    picker->setBrightness(0.5f);
    pixels = drawn();
    EXPECT_TRUE(near(Canvas::pixel(pixels, 200, 101), {0, 128, 128, 255})) << "at half brightness";
}

} // namespace
} // namespace F2
