#include "engine/ui/html/TextBlock.h"

#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

// A word with glyph advances 10, 20, 30 and 40, 12 high, in a parent tag whose lines are 24 high.
class TextBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_parent->setOwnLineHeight(24.0f);
        m_word = makeWord("abcd");
        float advance = 10.0f;
        for (Glyph& glyph : m_word->glyphs()) {
            glyph.advance = advance;
            advance += 10.0f;
        }
        m_word->rect()->setWidth(100.0f);
        m_word->rect()->setHeight(12.0f);
    }
    std::shared_ptr<TextBlock> place(float x, float lineTop) {
        auto block = std::make_shared<TextBlock>(m_word, lineTop, m_parent);
        block->setX(x);
        return block;
    }

    std::shared_ptr<TagBase> m_parent = std::make_shared<TagBase>(TagType::Span);
    std::shared_ptr<Word> m_word;
};

TEST_F(TextBlockTest, IsAsWideAsItsGlyphsAndSitsInItsLineByTheParentsAlignment) {
    const TextBlock run(m_word, 1, 2, 100.0f, m_parent);
    EXPECT_EQ(run.width(), 50.0f);
    EXPECT_EQ(run.rectWidth(), 50.0f);
    EXPECT_EQ(run.blockText(), "bc");
    const struct {
        const char* alignment;
        float y;
    } cases[] = {{"top", 100.0f}, {"bottom", 112.0f}, {"baseline", 112.0f}, {"middle", 106.0f}};
    for (const auto& c : cases) {
        m_parent->style()->verticalAlign()->parse(c.alignment);
        m_parent->style()->verticalAlign()->resolve(VerticalAlignment::Bottom);
        TextBlock block(m_word, 100.0f, m_parent);
        EXPECT_EQ(block.rect()->y(), c.y) << c.alignment;
        EXPECT_EQ(block.lineBottom(), 124.0f);
        EXPECT_EQ(block.width(), 100.0f);
    }
}

TEST_F(TextBlockTest, ADragWithinTheLineSelectsTheGlyphsItSpans) {
    const auto block = place(0.0f, 0.0f);
    SelectionRect selection;
    selection.reset(15.0f, 10.0f);
    selection.moveTo(35.0f, 12.0f);
    block->selectWithin(selection);
    EXPECT_TRUE(block->isSelected());
    EXPECT_EQ(block->selectedText(), "bc");
    const auto highlight = block->selectionRect();
    EXPECT_EQ(highlight->x(), 10.0f);
    EXPECT_EQ(highlight->width(), 50.0f);
    EXPECT_EQ(highlight->y(), 0.0f);
    EXPECT_EQ(highlight->height(), 24.0f);

    // A rectangle spanning the whole line box selects everything; a tiny one changes nothing.
    selection.reset(-5.0f, -5.0f);
    selection.moveTo(200.0f, 40.0f);
    block->selectWithin(selection);
    EXPECT_EQ(block->selectedText(), "abcd");
    selection.reset(1.0f, 1.0f);
    selection.moveTo(2.0f, 2.0f);
    block->selectWithin(selection);
    EXPECT_EQ(block->selectedText(), "abcd");
    // Outside its line it is deselected.
    selection.reset(0.0f, 50.0f);
    selection.moveTo(90.0f, 60.0f);
    block->selectWithin(selection);
    EXPECT_FALSE(block->isSelected());
    EXPECT_TRUE(block->selectionRect()->isEmpty());
    EXPECT_EQ(block->selectedText(), "");
}

TEST_F(TextBlockTest, UnselectableBlocksIgnoreSelectionAndWhitespaceSelectsWhole) {
    const auto block = place(0.0f, 0.0f);
    block->setSelectable(false);
    block->setSelected(true);
    EXPECT_FALSE(block->isSelected());

    const auto space = splitIntoWords("a b")[1];
    space->glyphs()[0].advance = 6.0f;
    space->rect()->setWidth(6.0f);
    space->rect()->setHeight(12.0f);
    TextBlock gap(space, 0.0f, m_parent);
    gap.setX(7.4f);
    gap.setSelected(true);
    EXPECT_EQ(gap.selectedText(), " ");
    EXPECT_EQ(gap.selectionRect()->x(), 7.0f) << "from the rounded x";
    EXPECT_EQ(gap.selectionRect()->width(), 6.0f);

    // A block made from glyphs already selected starts selected.
    m_word->setGlyphSelected(3, true);
    EXPECT_TRUE(TextBlock(m_word, 3, 3, 0.0f, m_parent).isSelected());
    EXPECT_FALSE(TextBlock(m_word, 0, 2, 0.0f, m_parent).isSelected());
}

} // namespace
} // namespace F2::html
