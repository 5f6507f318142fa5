#include "engine/ui/controls/UIFrame.h"

#include "engine/ui/controls/testing/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

class FrameTest : public test::FormFixture {};

TEST_F(FrameTest, AttributesReadBackAsNamesAndHexColours) {
    auto* frame = buildAs<UIFrame>("frame(f) template=custom_frame; {}");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getAttribute("frameType"), "rect");
    EXPECT_EQ(frame->getAttribute("fillColor"), "#FFFFFFFF");
    EXPECT_EQ(frame->getAttribute("borderColor"), "#FFFFFFFF");
    EXPECT_EQ(frame->getAttribute("borderWidth"), "1");

    const struct {
        const char* name;
        const char* value;
        const char* readBack;
    } cases[] = {
        {"frameType", "marker_left", "marker_left"},
        {"frameType", "no_such_type", "marker_left"}, // an unknown name keeps the type
        {"frameType", "background_texture", "background_texture"},
        {"borderWidth", "1.5", "1.5"},
        {"fillColor", "rgba(255, 0, 0, 0.5)", "#FF000080"},
        {"borderColor", "#10203040", "#10203040"},
        {"borderColor", "102030", "#102030FF"}, // hexadecimal digits without "#"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_TRUE(frame->setAttribute(c.name, c.value));
        EXPECT_EQ(frame->getAttribute(c.name), c.readBack);
    }
    EXPECT_EQ(frame->contentElement(), frame) << "no content part";

    std::unique_ptr<UIElement> copy(frame->clone());
    auto* clone = dynamic_cast<UIFrame*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->frameType(), UIFrame::BackgroundTexture);
    EXPECT_EQ(clone->getAttribute("fillColor"), "#FF000080");
    EXPECT_FLOAT_EQ(clone->borderWidth(), 1.5f);
}

TEST_F(FrameTest, TheTemplatesRootAttributesWinOverTheMarkups) {
    auto* frame = buildAs<UIFrame>("frame(f) fillColor=#FF0000; {}");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getAttribute("fillColor"), "#000000FF") << "the template's black, applied later";
}

class FrameDrawTest : public test::FormDeviceFixture {
protected:
    UIFrame* place(const std::string& type, int x, int y, int w, int h) {
        return buildAs<UIFrame>("frame() template=custom_frame; frameType=" + type +
                                "; x=" + std::to_string(x) + "; y=" + std::to_string(y) +
                                "; w=" + std::to_string(w) + "; h=" + std::to_string(h) + "; {}");
    }
    static bool lit(const Rgba& p) { return p[0] + p[1] + p[2] > 200; }
};

TEST_F(FrameDrawTest, EveryFrameTypeDrawsItsShape) {
    UIFrame* rect = place("rect", 10, 10, 100, 60);
    rect->setFillColor({0, 255, 0, 255});
    rect->setBorderColor({255, 0, 0, 255});
    rect->setBorderWidth(4.0f);
    UIFrame* tooltip = place("tooltip_right", 130, 10, 60, 60);
    tooltip->setFillColor({0, 0, 255, 255});
    UIFrame* right = place("marker_right", 10, 100, 100, 30);
    right->setColor(255, 255, 0, 255);
    UIFrame* left = place("marker_left", 130, 100, 100, 30);
    left->setColor(255, 255, 0, 255);
    UIFrame* vertical = place("vertical_line_aliased", 260, 10, 4, 50);
    vertical->setColor(255, 255, 255, 255);
    UIFrame* horizontal = place("horizontal_line_aliased", 280, 10, 50, 4);
    horizontal->setColor(255, 255, 255, 255);
    UIFrame* fold = place("toolbar_right_fold", 60, 200, 100, 100);
    fold->setFillColor({255, 0, 255, 255});
    fold->setBorderColor({255, 0, 0, 255});
    fold->setBorderWidth(2.0f);
    UIBuilder::instance()->parser().buildFromText(fold, "panel() w=20; h=40; {}");
    UIFrame* textured = place("background_texture", 200, 200, 40, 40);
    textured->setAttribute("bg", "white");
    textured->setColor(255, 255, 255, 255);
    UIFrame* foldUp = place("toolbar_right_fold_up", 60, 320, 60, 60);
    foldUp->setFillColor({0, 255, 255, 255});
    UIBuilder::instance()->parser().buildFromText(foldUp, "panel() w=20; h=30; {}");
    UIFrame* foldDown = place("toolbar_bottom_fold_left", 300, 300, 60, 40);
    foldDown->setFillColor({255, 255, 0, 255});
    UIBuilder::instance()->parser().buildFromText(foldDown, "panel() w=20; h=30; {}");
    UIFrame* unknown = place("rect", 300, 200, 40, 40);
    unknown->setFrameType(9);

    const renderer::api::PixelData frame = drawn();
    const auto at = [&](int x, int y) { return GlCanvasFixture::pixel(frame, x, y); };
    EXPECT_EQ(at(60, 40), (Rgba{0, 255, 0, 255})) << "the rectangle's fill";
    EXPECT_GT(at(9, 40)[0], 200) << "its border, centred on the edge";
    EXPECT_LT(at(9, 40)[1], 60);
    EXPECT_EQ(at(160, 40), (Rgba{0, 0, 255, 255})) << "a tooltip frame is a rectangle";
    EXPECT_TRUE(lit(at(14, 115))) << "marker_right: the point at the left";
    EXPECT_FALSE(lit(at(12, 102))) << "marker_right: outside the slanted edge";
    EXPECT_TRUE(lit(at(226, 115))) << "marker_left: the point at the right";
    EXPECT_FALSE(lit(at(228, 102))) << "marker_left: outside the slanted edge";
    EXPECT_TRUE(lit(at(260, 35))) << "the vertical line along x = 0";
    EXPECT_FALSE(lit(at(264, 35)));
    EXPECT_TRUE(lit(at(305, 10))) << "the horizontal line along y = 0";
    EXPECT_FALSE(lit(at(305, 14)));
    EXPECT_EQ(at(110, 250), (Rgba{255, 0, 255, 255})) << "the fold frame's body";
    EXPECT_EQ(at(50, 220), (Rgba{255, 0, 255, 255})) << "its tab, left of the body at the top";
    EXPECT_FALSE(lit(at(50, 260))) << "nothing left of the body below the tab";
    EXPECT_EQ(at(60, 220), (Rgba{255, 0, 255, 255})) << "no outline between the body and its tab";
    const auto red = [](const Rgba& p) { return p[0] > 200 && p[2] < 100; };
    EXPECT_TRUE(red(at(60, 260))) << "the outline below the tab";
    EXPECT_TRUE(red(at(50, 200))) << "the outline over the tab";
    EXPECT_EQ(at(50, 365), (Rgba{0, 255, 255, 255}))
        << "the upward fold's tab, left of the body at the bottom";
    EXPECT_FALSE(lit(at(50, 330))) << "nothing left of the body above it";
    EXPECT_EQ(at(310, 355), (Rgba{255, 255, 0, 255})) << "the bottom fold's tab, below the body at the left";
    EXPECT_FALSE(lit(at(345, 355))) << "nothing below the body right of it";
    EXPECT_TRUE(lit(at(220, 220))) << "background_texture draws the background image";
    EXPECT_FALSE(lit(at(320, 220))) << "an unknown type draws nothing";
}

TEST_F(FrameDrawTest, TheElementsAlphaScalesFillAndBorderAndTheBackgroundImageIsNotDrawn) {
    UIFrame* rect = place("rect", 10, 10, 100, 60);
    rect->setAttribute("bg", "white");
    rect->setFillColor({0, 0, 0, 255});
    rect->setBorderColor({255, 0, 0, 255});
    rect->setBorderWidth(4.0f);
    rect->setAlpha(0.5f);
    const renderer::api::PixelData frame = drawn();
    const Rgba inside = GlCanvasFixture::pixel(frame, 60, 40);
    EXPECT_LT(inside[0] + inside[1] + inside[2], 30) << "black fill, no white background";
    const Rgba border = GlCanvasFixture::pixel(frame, 11, 40);
    EXPECT_GT(border[0], 20);
    EXPECT_LT(border[0], 200) << "a faded red border";
}

} // namespace
} // namespace F2
