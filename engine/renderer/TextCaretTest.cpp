#include "engine/renderer/TextLayout.h"
#include "engine/renderer/testing/RendererFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

class TextCaretTest : public renderer::testing::RendererFixture {
protected:
    std::unique_ptr<TextLayout> make(const std::string& text, std::uint32_t width, bool multiLine) {
        auto layout = std::make_unique<TextLayout>();
        layout->setKerning(false);
        layout->setFontSize(-20.0f);
        layout->setMultiLine(multiLine);
        layout->setPosition(100, 50);
        layout->setSize(width, 400);
        layout->setText(UString::fromUtf8(text));
        layout->update();
        return layout;
    }
    static TextLayout::PointF at(const TextLayout& layout, std::size_t glyph, float fraction,
                                 std::int32_t line = -1) {
        const auto& g = layout.lines.glyphs[glyph];
        const std::int32_t l = line < 0 ? g.line : line;
        return {static_cast<float>(layout.x() + g.x) + fraction * static_cast<float>(g.advance),
                static_cast<float>(layout.y() + l * layout.lines.lineHeight + layout.lines.lineHeight / 2)};
    }
};

TEST_F(TextCaretTest, HitTestingLeftToRight) {
    auto layout = make("abcd efgh", 1000, false);
    EXPECT_EQ(layout->glyphIndexAt(at(*layout, 2, 0.25f)), 2) << "left half: before the glyph";
    EXPECT_EQ(layout->glyphIndexAt(at(*layout, 2, 0.75f)), 3) << "right half: after it";
    EXPECT_EQ(layout->glyphIndexAt({0.0f, 60.0f}), 0);
    EXPECT_EQ(layout->glyphIndexAt({5000.0f, 60.0f}), 9) << "right of the line: the end of the text";
    EXPECT_EQ(layout->glyphIndexAt({5000.0f, -500.0f}), 9) << "above the first line counts as on it";
    EXPECT_EQ(layout->sourcePositionAt(at(*layout, 6, 0.2f)), 6);
    EXPECT_TRUE(layout->containsSourcePosition(6));
    EXPECT_FALSE(layout->containsSourcePosition(42));
}

TEST_F(TextCaretTest, HitTestingAcrossLines) {
    const std::string text = "abcd efgh";
    auto probe = make("abcd", 1000, true);
    auto layout = make(text, probe->lines.lineList[0].width + 2, true);
    ASSERT_EQ(layout->lines.lineList.size(), 2u);
    // Left of line 1: its leading space is invisible, so the caret goes before "e".
    EXPECT_EQ(layout->glyphIndexAt({0.0f, at(*layout, 5, 0).y}), 5);
    // Right of line 0: after its last glyph, which is "d".
    EXPECT_EQ(layout->glyphIndexAt({5000.0f, at(*layout, 0, 0).y}), 4);
    // Below the last line counts as on it.
    EXPECT_EQ(layout->glyphIndexAt({5000.0f, 5000.0f}), 9);
    EXPECT_EQ(layout->lastGlyphOfLine(0), 3);
    EXPECT_EQ(layout->lastGlyphOfLine(1), 8);
}

TEST_F(TextCaretTest, CaretPositions) {
    auto layout = make("ab", 1000, false);
    const auto& g = layout->lines.glyphs;
    const float top = static_cast<float>(layout->y() + g[0].y - layout->lines.ascender);
    EXPECT_EQ(layout->caretPosition(0).x, static_cast<float>(layout->x() + g[0].x));
    EXPECT_EQ(layout->caretPosition(1).x, static_cast<float>(layout->x() + g[1].x));
    EXPECT_EQ(layout->caretPosition(2).x, static_cast<float>(layout->x() + g[1].x + g[1].advance));
    EXPECT_EQ(layout->caretPosition(2).y, top);

    // An empty text puts the caret by the alignments inside the box.
    const struct {
        std::int32_t horizontal, vertical;
        float x, y;
    } cases[] = {
        {TextLayout::AlignLeft, TextLayout::AlignTop, 100.0f, 50.0f},
        {TextLayout::AlignCenter, TextLayout::AlignMiddle, 100.0f + 500.0f, 0.0f},
        {TextLayout::AlignRight, TextLayout::AlignBottom, 100.0f + 999.0f, 0.0f},
    };
    for (const auto& c : cases) {
        auto empty = make("", 1000, false);
        empty->setHorizontalAlignment(c.horizontal);
        empty->setVerticalAlignment(c.vertical);
        empty->setSize(1000, 400);
        empty->lines.updateMetrics(*empty);
        const float lineHeight = static_cast<float>(empty->lines.lineHeight);
        const float y = c.vertical == TextLayout::AlignTop      ? 50.0f
                        : c.vertical == TextLayout::AlignMiddle ? 50.0f + (400.0f - lineHeight) * 0.5f
                                                                : 50.0f + 400.0f - lineHeight;
        const auto caret = empty->caretPosition(0);
        EXPECT_EQ(caret.x, c.x) << c.horizontal;
        EXPECT_EQ(caret.y, y) << c.vertical;
    }
}

TEST_F(TextCaretTest, SelectionsGiveOneRectanglePerLine) {
    auto layout = make("ab\n\ncd\nef", 1000, true);
    ASSERT_EQ(layout->lines.lineList.size(), 4u);
    std::vector<TextLayout::SelectionRect> rects;
    // From "b" to "d": lines 0 ("b"), 1 (a line feed alone: each line feed opens the next line) and 2.
    layout->selectionRects(1, 5, rects);
    ASSERT_EQ(rects.size(), 3u);
    const auto& lines = layout->lines;
    EXPECT_EQ(rects[0].left, layout->x() + lines.glyphs[1].x);
    EXPECT_EQ(rects[1].line, 1);
    EXPECT_EQ(rects[1].right - rects[1].left, lines.spaceWidth)
        << "a line of only a line feed is a space wide";
    EXPECT_EQ(rects[2].firstGlyph, 3) << "lines after the first start at their first glyph";
    EXPECT_EQ(rects[2].left, layout->x());
    EXPECT_EQ(rects[2].right, layout->x() + lines.glyphs[5].x + lines.glyphs[5].advance);
    for (const auto& rect : rects)
        EXPECT_EQ(rect.bottom - rect.top, lines.lineHeight);
    EXPECT_EQ(rects[1].top - rects[0].top, lines.lineHeight);

    layout->setText(UString());
    layout->selectionRects(0, 3, rects);
    EXPECT_TRUE(rects.empty());
}

TEST_F(TextCaretTest, RightToLeftText) {
    // Arabic alone: one right-to-left run, displayed from its last letter to its first.
    auto layout = make("\u0645\u0631\u062D\u0628\u0627", 1000, false);
    const auto& lines = layout->lines;
    const auto n = static_cast<std::int32_t>(lines.glyphs.size());
    ASSERT_GE(n, 3);
    ASSERT_GT(lines.sourceIndex.front(), lines.sourceIndex.back());
    EXPECT_TRUE(layout->isRightToLeftAt(0));
    EXPECT_EQ(layout->sourceToGlyph(0), n - 1) << "the first letter is drawn last";
    EXPECT_EQ(layout->glyphToSource(n), 0);

    // The caret before the first letter stands at its right edge, the rightmost point of the word.
    const auto first = layout->caretPosition(0);
    const auto& last = lines.glyphs.back();
    EXPECT_EQ(first.x, static_cast<float>(layout->x() + last.x + last.advance));
    // At the end of the text the caret is at the left edge.
    EXPECT_EQ(layout->caretPosition(5).x, static_cast<float>(layout->x() + lines.glyphs[0].x));

    // A click in the right half of the rightmost glyph lands before the first letter (position 0).
    EXPECT_EQ(layout->sourcePositionAt(at(*layout, static_cast<std::size_t>(n - 1), 0.9f)), 0);

    // Selecting the first two letters covers the right end of the word.
    std::vector<TextLayout::SelectionRect> rects;
    layout->selectionRects(0, 2, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].right, layout->x() + last.x + last.advance);
    EXPECT_GT(rects[0].left, layout->x() + lines.glyphs[0].x);
    // The whole text selected spans the whole word.
    layout->selectionRects(0, 5, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, layout->x() + lines.glyphs[0].x);
    EXPECT_EQ(rects[0].right, layout->x() + last.x + last.advance);
}

} // namespace
} // namespace F2
