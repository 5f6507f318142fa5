#include "engine/renderer/TextLayout.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/TextureAtlas.h"
#include "engine/renderer/testing/RendererFixture.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/MVLocalization.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace F2 {
namespace {

constexpr float kSize = -20.0f;

class TextLayoutTest : public renderer::testing::RendererFixture {
protected:
    // A layout of the default font at 20 pixels without kerning, so advances are the glyphs' own.
    std::unique_ptr<TextLayout> make(const std::string& text, std::uint32_t width,
                                     std::uint32_t height = 1000, bool multiLine = false) {
        auto layout = std::make_unique<TextLayout>();
        layout->setKerning(false);
        layout->setFontSize(kSize);
        layout->setMultiLine(multiLine);
        layout->setSize(width, height);
        layout->setText(UString::fromUtf8(text));
        layout->update();
        return layout;
    }
    std::int32_t advance(const std::string& text) {
        auto font = MVRenderer::instance()->getFont("default", 62.0f);
        std::int32_t sum = 0;
        for (char32_t c : UString::fromUtf8(text).toUtf32())
            sum += static_cast<std::int32_t>(font->glyph(c, 20).advance);
        return sum;
    }
    static std::vector<std::int32_t> linesOf(const TextLayout& layout) {
        std::vector<std::int32_t> out;
        for (const auto& glyph : layout.lines.glyphs)
            out.push_back(glyph.line);
        return out;
    }
};

TEST_F(TextLayoutTest, EmptyTextHasNoGlyphsNoLinesAndEmptyWidth) {
    auto layout = make("", 100);
    EXPECT_TRUE(layout->lines.glyphs.empty());
    EXPECT_TRUE(layout->lines.lineList.empty());
    EXPECT_EQ(layout->lines.textHeight, 0u);
    EXPECT_EQ(layout->lines.localBounds.left, std::numeric_limits<float>::infinity());
    EXPECT_EQ(layout->lines.localBounds.right, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(layout->lines.localBounds.top, 0.0f);
    EXPECT_EQ(layout->lines.localBounds.bottom, 0.0f);
    EXPECT_FALSE(layout->isElided());
}

TEST_F(TextLayoutTest, TextSettersCutLongTextsAndIgnoreEqualOnes) {
    TextLayout layout;
    layout.setText(UString(70000, u'x'));
    EXPECT_EQ(layout.text().length(), 65536);

    layout.setTextKey("desktop.some_key");
    layout.update();
    ASSERT_EQ(layout.dirty(), TextLayout::DirtyBatches);
    layout.setText(UString());
    EXPECT_EQ(layout.textKey(), "desktop.some_key") << "equal to the literal text, which a key leaves empty";
    EXPECT_EQ(layout.dirty(), TextLayout::DirtyBatches);

    const std::uint32_t pixels = layout.pixelSize();
    const float size = layout.fontSize();
    layout.setFontSize(-static_cast<float>(pixels) - 0.2f);
    EXPECT_EQ(layout.fontSize(), size) << "the same pixel size is not stored";
}

TEST_F(TextLayoutTest, LineFeedsTabsAndControlCharacters) {
    auto single = make("a\nb\tc\x01", 1000);
    const auto& glyphs = single->lines.glyphs;
    const std::int32_t space = single->lines.spaceWidth;
    ASSERT_GT(space, 0);
    ASSERT_EQ(single->lines.lineList.size(), 1u);
    EXPECT_EQ(glyphs[1].advance, space) << "a line feed is a space-wide gap in one line";
    EXPECT_EQ(glyphs[2].x - glyphs[1].x, space);
    EXPECT_EQ(glyphs[3].advance, 4 * space) << "a tab is four spaces";
    EXPECT_EQ(glyphs[5].advance, 0);

    auto multi = make("a\nb", 1000, 1000, true);
    ASSERT_EQ(multi->lines.lineList.size(), 2u);
    EXPECT_EQ(linesOf(*multi), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_FALSE(multi->lines.glyphs[1].visible);
    EXPECT_EQ(multi->lines.lineList[1].firstGlyph, 1u) << "the line feed opens the next line";
    EXPECT_EQ(multi->lines.glyphs[2].x, 0);
    EXPECT_EQ(multi->lines.textHeight, 2u * static_cast<std::uint32_t>(multi->lines.lineHeight));
}

TEST_F(TextLayoutTest, WordsBreakAtSpacesAndTheBreakingSpaceIsDropped) {
    const std::int32_t word = advance("abcd");
    auto layout = make("abcd efgh", static_cast<std::uint32_t>(word + 2), 1000, true);
    const auto& lines = layout->lines;
    ASSERT_EQ(lines.lineList.size(), 2u);
    EXPECT_EQ(lines.lineList[0].width, static_cast<std::uint32_t>(word)) << "the space is not part of line 0";
    EXPECT_EQ(lines.lineList[1].firstGlyph, 4u);
    EXPECT_EQ(linesOf(*layout), (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(lines.glyphs[4].visible);
    EXPECT_EQ(lines.glyphs[4].x, 0);
    EXPECT_EQ(lines.glyphs[5].x, 0);
    EXPECT_EQ(lines.glyphs[5].y - lines.glyphs[0].y, lines.lineHeight);
}

TEST_F(TextLayoutTest, LongWordsOverflowUnlessWordWrapBreaksThem) {
    const std::int32_t three = advance("abc");
    auto layout = make("abcdefgh", static_cast<std::uint32_t>(three + 1), 1000, true);
    EXPECT_EQ(layout->lines.lineList.size(), 1u);
    EXPECT_GT(layout->lines.widestLine, layout->width());

    layout->setWordWrap(true);
    layout->update();
    const auto& lines = layout->lines;
    ASSERT_GE(lines.lineList.size(), 3u);
    EXPECT_EQ(lines.lineList[1].firstGlyph, 3u) << "broken before the first letter that does not fit";
    for (std::size_t l = 0; l < lines.lineList.size(); ++l) {
        EXPECT_LE(lines.lineList[l].width, layout->width());
        EXPECT_GT(lines.lineList[l].width, 0u);
    }
}

TEST_F(TextLayoutTest, AnIndentedFirstWordThatDoesNotFitLeavesLineZeroEmpty) {
    const std::int32_t word = advance("abcd");
    auto layout = std::make_unique<TextLayout>();
    layout->setKerning(false);
    layout->setFontSize(kSize);
    layout->setMultiLine(true);
    layout->setSize(static_cast<std::uint32_t>(word + 10), 1000);
    layout->setFirstLineIndent(20);
    layout->setText(UString::fromUtf8("abcd ef"));
    layout->update();
    const auto& lines = layout->lines;
    ASSERT_GE(lines.lineList.size(), 2u);
    EXPECT_EQ(lines.lineList[0].width, 0u);
    EXPECT_EQ(lines.glyphs[0].line, 1);
    EXPECT_EQ(lines.lineList[0].x, 20) << "line 0 keeps the indent";
}

TEST_F(TextLayoutTest, IdeographsBreakAnywhereExceptAroundTheirPunctuation) {
    // Six ideographs, a full stop that may not start a line, an opening bracket that may not end one.
    const std::string text = "\u4E00\u4E8C\u4E09\u56DB\u3002\u300C\u4E94\u516D";
    const std::int32_t four = advance("\u4E00\u4E8C\u4E09\u56DB");
    auto layout = make(text, static_cast<std::uint32_t>(four + 1), 1000, true);
    // The full stop cannot start line 1, so the fourth ideograph goes down with it.
    EXPECT_EQ(layout->lines.lineList[1].firstGlyph, 3u);
    auto bracket = make(text, static_cast<std::uint32_t>(advance("\u4E00\u4E8C\u4E09\u56DB\u3002\u300C") + 1),
                        1000, true);
    EXPECT_EQ(bracket->lines.lineList[1].firstGlyph, 5u)
        << "the bracket goes down with the ideograph it opens";
}

TEST_F(TextLayoutTest, ThaiBreaksAtDictionaryWordsUnlessTheWordListIsOff) {
    // Three Thai words without spaces: "ภาษา" "ไทย" "ง่าย".
    const std::string text = "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22";
    auto words = make(text, 40, 1000, true);
    EXPECT_GE(words->lines.lineList.size(), 2u);
    bool foundSeparator = false;
    for (char32_t c : words->lines.shapedText)
        foundSeparator |= c == 0x200B;
    EXPECT_TRUE(foundSeparator) << "the word list put breaks between the words";

    auto layout = std::make_unique<TextLayout>();
    layout->lines.useWordList = false;
    layout->setFontSize(kSize);
    layout->setMultiLine(true);
    layout->setSize(40, 1000);
    layout->setText(UString::fromUtf8(text));
    layout->update();
    EXPECT_EQ(layout->lines.lineList.size(), 1u) << "only breaking spaces break";
}

TEST_F(TextLayoutTest, EndElisionHidesTheTailBehindAnEllipsis) {
    const std::int32_t five = advance("abcde");
    auto layout = make("abcdefgh", static_cast<std::uint32_t>(five));
    std::vector<bool> notified;
    auto keep = layout->elisionChanged.connect([&](bool shown) { notified.push_back(shown); });
    layout->setNotifyElision(true);
    layout->setElisionMode(TextLayout::ElideEnd);
    ASSERT_TRUE(layout->isElided());
    const auto& lines = layout->lines;
    EXPECT_LE(lines.ellipsisIndex, 4);
    for (std::size_t i = static_cast<std::size_t>(lines.ellipsisIndex); i < lines.glyphs.size(); ++i)
        EXPECT_FALSE(lines.glyphs[i].visible) << i;
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < lines.ellipsisIndex; ++i)
        kept += lines.glyphs[static_cast<std::size_t>(i)].advance;
    EXPECT_EQ(lines.lineList[0].width, static_cast<std::uint32_t>(kept + lines.ellipsis.advance));
    EXPECT_LE(lines.lineList[0].width, layout->width());
    EXPECT_NE(lines.ellipsis.image, nullptr);
    EXPECT_EQ(lines.ellipsis.x, kept);
    EXPECT_EQ(notified, (std::vector<bool>{true}));

    layout->setNotifyElision(false);
    layout->setElisionMode(TextLayout::ElideNone);
    EXPECT_EQ(notified, (std::vector<bool>{true, false})) << "switching to none always tells";
}

TEST_F(TextLayoutTest, MiddleElisionKeepsBothEnds) {
    auto layout = make("abcdefghij", static_cast<std::uint32_t>(advance("abcdef")));
    layout->setElisionMode(TextLayout::ElideMiddle);
    ASSERT_TRUE(layout->isElided());
    const auto& glyphs = layout->lines.glyphs;
    // Kept alternately from the front and the back while they fit; the ellipsis follows the last front glyph.
    std::int32_t room = static_cast<std::int32_t>(layout->width()) - layout->lines.ellipsis.advance;
    std::vector<bool> expected(glyphs.size());
    std::int32_t ellipsisIndex = -1;
    for (std::size_t front = 0, back = glyphs.size() - 1; front <= back; ++front, --back) {
        if ((expected[front] = glyphs[front].advance <= room)) {
            room -= glyphs[front].advance;
            ellipsisIndex = static_cast<std::int32_t>(front) + 1;
        }
        if (back != front && (expected[back] = glyphs[back].advance <= room))
            room -= glyphs[back].advance;
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i].visible, expected[i]) << i;
    EXPECT_TRUE(glyphs.front().visible);
    EXPECT_TRUE(glyphs.back().visible);
    EXPECT_FALSE(glyphs[4].visible);
    EXPECT_EQ(layout->lines.ellipsisIndex, ellipsisIndex);
    EXPECT_EQ(glyphs[static_cast<std::size_t>(ellipsisIndex)].x,
              layout->lines.ellipsis.x + layout->lines.ellipsis.advance);
    EXPECT_EQ(layout->lines.lineList[0].width, layout->width() - static_cast<std::uint32_t>(room));

    // A box no wider than the ellipsis hides every glyph and shows no ellipsis.
    layout->setWidth(static_cast<std::uint32_t>(layout->lines.ellipsis.advance));
    EXPECT_FALSE(layout->isElided());
    for (const auto& glyph : layout->lines.glyphs)
        EXPECT_FALSE(glyph.visible);
}

TEST_F(TextLayoutTest, AlignmentOffsetsAndUnboundedBoxes) {
    const std::int32_t word = advance("abc");
    const struct {
        std::int32_t align;
        std::uint32_t width;
        std::int32_t x;
    } cases[] = {
        {TextLayout::AlignRight, 200, 200 - word}, {TextLayout::AlignCenter, 201, (201 - word) / 2},
        {TextLayout::AlignJustify, 200, 0},        {TextLayout::AlignRight, 10000, 0},
        {TextLayout::AlignRight, 4, 4 - word},     {TextLayout::AlignCenter, 4, (4 - word) / 2},
    };
    for (const auto& c : cases) {
        auto layout = make("abc", c.width);
        layout->setHorizontalAlignment(c.align);
        layout->update();
        EXPECT_EQ(layout->lines.lineList[0].x, c.x) << c.align << " in " << c.width;
        EXPECT_EQ(layout->lines.glyphs[0].x, c.x);
    }

    auto layout = make("abc", 200, 100);
    layout->setVerticalOffset(7);
    layout->update();
    EXPECT_EQ(layout->lines.textTop, 7);
    layout->setVerticalAlignment(TextLayout::AlignBottom);
    layout->update();
    EXPECT_EQ(layout->lines.textTop, 100 - layout->lines.lineHeight) << "the offset is ignored";
    layout->setVerticalAlignment(TextLayout::AlignMiddle);
    layout->update();
    EXPECT_EQ(layout->lines.textTop, (100 - layout->lines.lineHeight) / 2);
}

TEST_F(TextLayoutTest, ResizingAFittingLineOnlyMovesIt) {
    auto layout = make("abc", 200);
    layout->setHorizontalAlignment(TextLayout::AlignRight);
    layout->update();
    layout->setWidth(300);
    EXPECT_FALSE(layout->isDirty(TextLayout::DirtyLines));
    EXPECT_TRUE(layout->isDirty(TextLayout::DirtyPositions));
    layout->update();
    EXPECT_EQ(layout->lines.lineList[0].x, 300 - advance("abc"));

    layout->setPosition(10, 20);
    EXPECT_EQ(layout->dirty(), TextLayout::DirtyBatches);
    EXPECT_EQ(layout->lines.bounds.left, layout->lines.localBounds.left + 10);
    EXPECT_EQ(layout->box(), (RectF{10, 20, 310, 1020}));
}

// Sizing a box to its text: the lines were aligned in the wider box first, and must not keep that offset
// when the box shrinks to exactly the text's size.
TEST_F(TextLayoutTest, ABoxShrunkToItsTextRealignsTheText) {
    enum Shrink { Width, Height, Size };
    const struct {
        Shrink shrink;
        std::int32_t horizontal;
        std::int32_t vertical;
    } cases[] = {
        {Width, TextLayout::AlignCenter, TextLayout::AlignTop},
        {Width, TextLayout::AlignRight, TextLayout::AlignTop},
        {Height, TextLayout::AlignLeft, TextLayout::AlignMiddle},
        {Height, TextLayout::AlignLeft, TextLayout::AlignBottom},
        {Size, TextLayout::AlignCenter, TextLayout::AlignMiddle},
        {Size, TextLayout::AlignRight, TextLayout::AlignBottom},
    };
    for (const auto& c : cases) {
        auto layout = make("abc", 300, 100);
        layout->setHorizontalAlignment(c.horizontal);
        layout->setVerticalAlignment(c.vertical);
        layout->update();
        const std::uint32_t width = layout->lines.widestLine;
        const std::uint32_t height = layout->lines.textHeight;
        if (c.shrink == Width)
            layout->setWidth(width);
        else if (c.shrink == Height)
            layout->setHeight(height);
        else
            layout->setSize(width, height);
        layout->update();
        EXPECT_EQ(layout->lines.lineList[0].x, 0) << c.shrink << ", " << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(layout->lines.glyphs[0].x, 0) << c.shrink << ", " << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(layout->lines.textTop, 0) << c.shrink << ", " << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(TextLayoutTest, StaleGlyphCachesRebuildTheGlyphs) {
    auto layout = make("abc", 200);
    layout->refreshIfStale();
    layout->update();
    ASSERT_EQ(layout->dirty(), TextLayout::DirtyBatches);
    MVRenderer::instance()->fontManager()->setScale(2.0f);
    layout->refreshIfStale();
    EXPECT_TRUE(layout->isDirty(TextLayout::DirtyMetrics | TextLayout::DirtyGlyphs));
    EXPECT_FALSE(layout->isDirty(TextLayout::DirtyText));
    layout->update();
    EXPECT_NE(layout->lines.glyphs[0].image, nullptr);
}

TEST_F(TextLayoutTest, BatchesHoldTheQuadsOfEachTextureInGlyphOrder) {
    renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
    auto layout = make("ab c", 1000);
    layout->setPosition(10, 20);
    const auto& batches = layout->drawBatches(canvas);
    ASSERT_EQ(batches.size(), 2u);
    const auto& glyphs = layout->lines.glyphs;
    EXPECT_EQ(batches[0].texture, glyphs[0].image);
    EXPECT_EQ(batches[0].count, 3u);
    EXPECT_EQ(batches[1].texture, nullptr) << "the space";
    ASSERT_EQ(batches[0].stream->quads.size(), 3u);
    const auto& c = batches[0].stream->quads[2];
    EXPECT_EQ(c.rect.left, 10 + glyphs[3].x + glyphs[3].quad.left);
    EXPECT_EQ(c.rect.top, 20 + glyphs[3].y + glyphs[3].quad.top);
    EXPECT_EQ(c.set0.s0, static_cast<std::int16_t>(glyphs[3].texCoords[0]));
    EXPECT_TRUE(batches[1].stream->quads[0].rect.isEmpty());
    EXPECT_EQ(layout->dirty(), 0u);
    EXPECT_EQ(&layout->drawBatches(canvas), &batches) << "nothing to redo";

    // An elided line adds the ellipsis quad before the first hidden glyph.
    layout->setWidth(static_cast<std::uint32_t>(advance("ab")));
    layout->setElisionMode(TextLayout::ElideEnd);
    const auto& elided = layout->drawBatches(canvas);
    const auto& ellipsis = layout->lines.ellipsis;
    ASSERT_FALSE(elided.empty());
    const auto& quads = elided[0].stream->quads;
    const auto found = std::find_if(quads.begin(), quads.end(), [&](const auto& q) {
        return q.rect.left == 10 + ellipsis.x + ellipsis.quad.left;
    });
    EXPECT_NE(found, quads.end());

    // New glyph caches make the next drawing lay the text out again.
    MVRenderer::instance()->fontManager()->setScale(2.0f);
    layout->drawBatches(canvas);
    EXPECT_EQ(layout->lines.glyphs[0].image, MVFont::glyphAtlases().back()->texture());
}

TEST_F(TextLayoutTest, ArabicIsLaidOutRightToLeft) {
    auto layout = make("abc \u0645\u0631\u062D\u0628\u0627 def", 1000);
    const auto& lines = layout->lines;
    EXPECT_TRUE(layout->hasMixedDirections());
    ASSERT_EQ(lines.sourceIndex.size(), lines.glyphs.size());
    // "def " comes first on the line, " abc" last; glyph x grows left to right in display order.
    EXPECT_EQ(lines.sourceIndex[0], 10);
    EXPECT_EQ(lines.sourceIndex.back(), 2);
    for (std::size_t i = 1; i < lines.glyphs.size(); ++i)
        EXPECT_GE(lines.glyphs[i].x, lines.glyphs[i - 1].x);
}

} // namespace
} // namespace F2
