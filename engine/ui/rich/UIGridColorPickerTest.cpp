#include "engine/ui/rich/UIGridColorPicker.h"

#include "engine/ui/rich/testing/RichFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kCyan{0, 255, 255, 255};

// Pickers on the device tree; a 3 x 2 grid of 300 x 200 at (50, 50) with gaps of 10: cells of 100 x 100,
// swatches of 90 x 90 centred in them.
class GridColorPickerTest : public test::RichFixture {
protected:
    UIGridColorPicker* grid(const std::string& attributes = "") {
        auto* made = build<UIGridColorPicker>(
            "gridcolorpicker(g) x=50; y=50; w=300; h=200; rows=2; cols=3; padding=10; " + attributes + " {}");
        if (made)
            keep = made->colorSelected.connect([this](Color c) { picked.push_back(c); });
        return made;
    }
    std::vector<Color> picked;
    std::shared_ptr<callback<void(Color)>> keep;
};

TEST_F(GridColorPickerTest, APaletteValueMakesGreysOverFullHues) {
    UIGridColorPicker* g = grid("value=1;");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->colors(), (std::vector<Color>{kWhite, kWhite, kWhite, kRed, kCyan, kRed}));
    g->setAttribute("value", "0.5");
    EXPECT_EQ(g->colors()[0], (Color{128, 128, 128, 255}));
    EXPECT_EQ(g->colors()[4], (Color{0, 128, 128, 255}));
    EXPECT_EQ(g->getAttribute("colors"), "#808080FF,#808080FF,#808080FF,#800000FF,#008080FF,#800000FF");

    const struct {
        const char* text;
        const char* read;
    } paddings[] = {{"4", "4,4"}, {"4,2", "4,2"}, {"4,", "4,4"}, {"1.5,x", "1.5,0"}};
    for (const auto& p : paddings) {
        g->setAttribute("padding", p.text);
        EXPECT_EQ(g->getAttribute("padding"), p.read) << p.text;
    }
    g->setAttribute("normal_pen", "not a pen at all");
    EXPECT_EQ(g->normalPen.style, renderer::canvas::Pen::NoStroke) << "an unreadable pen changes nothing";
    g->setAttribute("default_color", "#10203040");
    EXPECT_EQ(g->getAttribute("default_color"), "#10203040");
}

TEST_F(GridColorPickerTest, ClicksPickSwatchesAndGapsPickNothing) {
    UIGridColorPicker* g = grid("colors=#FF0000,#00FF00,#0000FF,#FFFFFF;");
    ASSERT_NE(g, nullptr);
    // Cell (0, 1) is x 100..200: its swatch 105..195.
    EXPECT_FALSE(g->pick(102, 50)) << "the gap between two swatches";
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(g->selectedRow(), -1);
    EXPECT_TRUE(g->pick(150, 50));
    EXPECT_EQ(picked, (std::vector<Color>{{0, 255, 0, 255}}));
    EXPECT_EQ(g->selectedCol(), 1);
    EXPECT_TRUE(g->pick(250, 150)) << "beyond the list";
    EXPECT_EQ(picked.back(), (Color{0, 0, 0, 255})) << "the default colour";
    EXPECT_FALSE(g->pick(301, 150)) << "outside the element";

    // A grown swatch reaches further to the top left than it is drawn, not beyond its cell to the bottom
    // right.
    g->finishAnimations();
    EXPECT_FLOAT_EQ(g->scaleOf(1, 2), 1.3f);
    EXPECT_EQ(g->hitTest(204, 150), std::make_pair(1, 2)) << "(1.3 - 1) x 90 = 27 to the left";
    EXPECT_EQ(g->hitTest(297, 150), std::make_pair(-1, -1));

    picked.clear();
    EXPECT_TRUE(g->selectColor(Color{0, 0, 255, 7})) << "matched opaque whatever the alpha asked";
    EXPECT_EQ(g->selectedCol(), 2);
    EXPECT_FALSE(g->selectColor(Color{1, 2, 3, 255}));
    g->setColors({{0, 0, 255, 128}});
    EXPECT_FALSE(g->selectColor(Color{0, 0, 255, 128})) << "a translucent entry never matches";
    EXPECT_EQ(picked.size(), 1u) << "the list change announced the selected cell's new colour";
    EXPECT_EQ(picked.back(), (Color{0, 0, 0, 255}));
    EXPECT_FALSE(g->selectCell(2, 0));
}

TEST_F(GridColorPickerTest, HoveredAndSelectedSwatchesGrowWithAnEasedAnimation) {
    UIGridColorPicker* g = grid("colors=#FF0000,#00FF00,#0000FF,#FFFF00,#00FFFF,#FF00FF;");
    ASSERT_NE(g, nullptr);
    renderer::api::PixelData pixels = drawn();
    // Cell (0, 0): swatch (55, 55) .. (145, 145) on the screen.
    EXPECT_PRED2(near, at(pixels, 100, 100), 0xFF0000FFu);
    EXPECT_PRED2(near, at(pixels, 148, 100), 0xFF000000u) << "the gap";

    g->onMove(150, 50);
    EXPECT_EQ(env.cursor, 3) << "the pointing hand over a swatch";
    drawn();
    env.advance(50 - 2 * 16);
    drawn();
    // 1 to 1.2 is two thirds of the full change (to the selected 1.3), so it starts a third of the 250 ms
    // in: 50 ms later it is at u = (83.3 + 50) / 250, eased by sqrt(1 - (u - 1)^2).
    const double u = (250.0 / 3.0 + 50.0) / 250.0;
    EXPECT_NEAR(g->scaleOf(0, 1), 1.0 + 0.2 * std::sqrt(1.0 - (u - 1.0) * (u - 1.0)), 1e-4);
    env.advance(200);
    pixels = drawn();
    EXPECT_FLOAT_EQ(g->scaleOf(0, 1), 1.2f);
    // Grown by 9 on each side into the gaps: the swatch at 155 .. 245 on the screen now reaches 146 .. 254.
    EXPECT_PRED2(near, at(pixels, 148, 100), 0xFF00FF00u);
    EXPECT_PRED2(near, at(pixels, 252, 100), 0xFF00FF00u);

    g->onMove(2, 2);
    EXPECT_EQ(env.cursor, 0) << "over a gap: the arrow";
    g->setAttribute("selected_sprite", "rich/2");
    EXPECT_EQ(g->getAttribute("selected_sprite"), "rich/2");
    g->selectCell(1, 0);
    EXPECT_FLOAT_EQ(g->scaleOf(1, 0), 1.3f) << "selectCell finishes at once";
    EXPECT_TRUE(picked.empty());
    // The marker image over the selected (yellow) swatch, which grew to 117 x 117 around (100, 200).
    pixels = drawn();
    EXPECT_PRED2(near, at(pixels, 100, 200), test::kAtlasColours[1]);
    EXPECT_PRED2(near, at(pixels, 100 - 50, 200), test::kAtlasColours[1]);
    UIElement::notifyDeactivated(root);
    EXPECT_FLOAT_EQ(g->scaleOf(1, 0), 1.0f) << "deactivation drops the scales";
    EXPECT_EQ(g->selectedRow(), 1) << "and keeps the selection";

    // With both scales 1 nothing grows, and the hovered swatch carries the hovered pen in the first pass.
    g->setAttribute("hovered_scale", "1");
    g->setAttribute("selected_scale", "1");
    g->setAttribute("hovered_pen", "pen(#FFFFFF, 4px)");
    g->onMove(150, 50);
    pixels = drawn();
    EXPECT_FLOAT_EQ(g->scaleOf(0, 1), 1.0f);
    EXPECT_PRED2(near, at(pixels, 154, 100), 0xFFFFFFFFu) << "the hovered pen on the swatch's edge";
    EXPECT_PRED2(near, at(pixels, 200, 100), 0xFF00FF00u);
}

} // namespace
} // namespace F2
