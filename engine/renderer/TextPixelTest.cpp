#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace F2 {
namespace {

using renderer::canvas::Brush;
using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlue = 0xFFFF0000u;
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr int kWidth = 320;
constexpr int kHeight = 160;

// Text laid out with the program's faces and drawn through the canvas on the GL engine: white on black, so a
// pixel's red channel is the glyph coverage there.
class TextPixelTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(GetParam(), kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_environment = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* gpu = device;
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        canvas->setFontManager(MVRenderer::instance()->fontManager());
    }
    void TearDown() override {
        if (canvas)
            canvas->setFontManager(nullptr);
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_environment.reset();
        stop();
    }

    std::unique_ptr<TextLayout> layout(const std::string& text, int x, int y, std::uint32_t w,
                                       std::uint32_t h, bool multiLine = false) {
        auto l = std::make_unique<TextLayout>();
        l->setFontSize(-20.0f);
        l->setMultiLine(multiLine);
        l->setPosition(x, y);
        l->setSize(w, h);
        l->setText(UString::fromUtf8(text));
        return l;
    }
    void draw(TextLayout& l, std::uint32_t color = kWhite) {
        canvas->setBrush(Brush::solid(color));
        canvas->drawTextLayout(l);
    }
    // Pixels inside the rectangle whose red channel shows ink.
    static int ink(const renderer::api::PixelData& data, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y)
            for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x)
                count += pixel(data, x, y)[0] > 96;
        return count;
    }
    // The glyph's ink box on the screen.
    static int glyphInk(const renderer::api::PixelData& data, const TextLayout& l,
                        const TextLines::Glyph& g) {
        const int x = l.x() + g.x, y = l.y() + g.y;
        return ink(data, x + static_cast<int>(g.quad.left), y + static_cast<int>(g.quad.top),
                   x + static_cast<int>(g.quad.right) + 1, y + static_cast<int>(g.quad.bottom) + 1);
    }

    std::unique_ptr<renderer::testing::FontEnvironment> m_environment;
};

TEST_P(TextPixelTest, ALatinLineIsDrawnWhereItIsLaidOutAndClippedToItsBox) {
    auto line = layout("Hello, World", 10, 10, 300, 40);
    auto clipped = layout("Clipped text here", 10, 80, 60, 40);
    draw(*line);
    draw(*clipped);
    const auto data = render(kBlack);
    const auto& glyphs = line->lines.glyphs;
    ASSERT_EQ(glyphs.size(), 12u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].image && glyphs[i].quad.right - glyphs[i].quad.left > 4)
            EXPECT_GT(glyphInk(data, *line, glyphs[i]), 3) << "glyph " << i;
    }
    // Between "," and "W" there is the space: no ink in its middle.
    const int spaceLeft = line->x() + glyphs[6].x + 1;
    EXPECT_EQ(ink(data, spaceLeft, 10, spaceLeft + glyphs[6].advance - 2, 40), 0);
    // Nothing after the last glyph, nothing outside the clipped box.
    const int end = line->x() + glyphs.back().x + glyphs.back().advance + 2;
    EXPECT_EQ(ink(data, end, 0, kWidth, 50), 0);
    EXPECT_GT(ink(data, 10, 80, 70, 120), 20);
    EXPECT_EQ(ink(data, 70, 70, kWidth, kHeight), 0);
    EXPECT_EQ(line->drawBatches(*canvas).size(), 2u) << "the glyph page and the whitespace";
}

TEST_P(TextPixelTest, ArabicAndThaiRunsAreShapedAndOrdered) {
    auto arabic = layout("\u0645\u0631\u062D\u0628\u0627", 10, 10, 300, 40);
    auto thai = layout("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", 10, 70, 300, 40);
    draw(*arabic);
    draw(*thai);
    const auto data = render(kBlack);
    // Every shaped glyph with ink is drawn, and the first letter of the word stands rightmost.
    for (const auto* l : {arabic.get(), thai.get()}) {
        for (const auto& g : l->lines.glyphs)
            if (g.image && g.quad.right - g.quad.left > 4 && g.quad.bottom - g.quad.top > 4)
                EXPECT_GT(glyphInk(data, *l, g), 2);
    }
    const auto& a = arabic->lines;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a.sourceIndex.size(); ++i)
        if (a.sourceIndex[i] == 0)
            first = i;
    for (const auto& g : a.glyphs)
        EXPECT_LE(g.x, a.glyphs[first].x);
    // Thai keeps its logical order left to right; its tone mark sits above the consonant it follows.
    const auto& t = thai->lines;
    EXPECT_EQ(t.sourceIndex.front(), 0);
    EXPECT_TRUE(std::is_sorted(t.sourceIndex.begin(), t.sourceIndex.end()));
    EXPECT_GT(ink(data, 10, 70, 12 + static_cast<int>(t.widestLine), 70 + t.lineHeight), 40);
}

TEST_P(TextPixelTest, ElidedAndBrokenText) {
    auto elided = layout("abcdefghijklmnopqrstuvwxyz", 10, 10, 120, 30);
    elided->setElisionMode(TextLayout::ElideEnd);
    auto broken = layout("one two three four five", 10, 50, 90, 100, true);
    draw(*elided);
    draw(*broken);
    const auto data = render(kBlack);
    ASSERT_TRUE(elided->isElided());
    const auto& e = elided->lines.ellipsis;
    // The ellipsis has its three dots drawn, and nothing stands beyond it.
    EXPECT_GT(glyphInk(data, *elided, e), 3);
    EXPECT_EQ(ink(data, elided->x() + e.x + e.advance + 1, 0, kWidth, 40), 0);
    EXPECT_LE(elided->lines.lineList[0].width, 120u);

    // Each line of the broken text has ink in its own band and none right of the box.
    const auto& b = broken->lines;
    ASSERT_GE(b.lineList.size(), 3u);
    for (std::size_t l = 0; l < b.lineList.size(); ++l) {
        const int top = broken->y() + static_cast<int>(l) * b.lineHeight;
        EXPECT_GT(ink(data, 10, top, 100, top + b.lineHeight), 10) << "line " << l;
    }
    EXPECT_EQ(ink(data, 101, 50, kWidth, kHeight), 0);
}

TEST_P(TextPixelTest, CaretAndSelectionInRightToLeftText) {
    auto text = layout("\u0645\u0631\u062D\u0628\u0627", 40, 40, 300, 40);
    text->update();
    std::vector<TextLayout::SelectionRect> rects;
    text->selectionRects(0, 2, rects);
    ASSERT_EQ(rects.size(), 1u);
    const auto caret = text->caretPosition(3);
    const auto& r = rects[0];
    canvas->setBrush(Brush::solid(kBlue));
    canvas->fillRect({static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                      static_cast<float>(r.bottom)});
    canvas->setBrush(Brush::solid(kRed));
    canvas->fillRect({caret.x, caret.y, caret.x + 1, caret.y + static_cast<float>(text->lines.lineHeight)});
    draw(*text);
    const auto data = render(kBlack);

    // The selection of the first two letters lies at the right end of the word.
    const auto& last = text->lines.glyphs.back();
    EXPECT_EQ(r.right, text->x() + last.x + last.advance);
    const Rgba blue = rgba(kBlue);
    int selected = 0, outside = 0;
    for (int x = r.left; x < r.right; ++x)
        selected += pixel(data, x, r.top + 1) == blue;
    for (int x = text->x(); x < r.left - 1; ++x)
        outside += pixel(data, x, r.top + 1) == blue;
    EXPECT_GT(selected, (r.right - r.left) / 2);
    EXPECT_EQ(outside, 0);
    // The caret after the third letter stands left of the selection, at a glyph boundary.
    const int caretX = static_cast<int>(caret.x);
    EXPECT_LT(caretX, r.left);
    EXPECT_GT(caretX, text->x() + text->lines.glyphs.front().x);
    EXPECT_EQ(pixel(data, caretX, static_cast<int>(caret.y) + 1)[2], 0) << "red, not blue";
    EXPECT_GT(pixel(data, caretX, static_cast<int>(caret.y) + 1)[0], 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextPixelTest, renderer::canvastest::kBackends,
                         renderer::canvastest::backendName);

} // namespace
} // namespace F2
