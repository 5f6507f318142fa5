#include "engine/ui/html/Word.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

std::vector<std::string> texts(const std::vector<std::shared_ptr<Word>>& words) {
    std::vector<std::string> found;
    for (const auto& word : words)
        found.push_back(word->isWhitespace() ? "_" : word->text());
    return found;
}

TEST(Word, TextsAreCutAtWhitespaceRunsAndAfterHyphens) {
    const struct {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"a  b", {"a", "_", "b"}},
        {"well-known", {"well-", "known"}},
        {"a-", {"a-"}},
        {"", {}},
        {"   lead", {"_", "lead"}},
        {"x\u00A0y", {"x\u00A0y"}}, // no-break space is no whitespace
        {"soft\u00ADhy\u2010phen\u2212minus", {"soft\u00AD", "hy\u2010", "phen\u2212", "minus"}},
        {"\u0442\u0435\u043A\u0441\u0442 \u2003 \U0001F600!",
         {"\u0442\u0435\u043A\u0441\u0442", "_", "\U0001F600!"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(splitIntoWords(c.text)), c.words) << c.text;
}

TEST(Word, AWhitespaceRunKeepsItsFirstCodePointAndNoText) {
    const auto words = splitIntoWords("a\t  b");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(words[1]->text().empty());
    ASSERT_EQ(words[1]->glyphs().size(), 1u);
    EXPECT_EQ(words[1]->glyphs()[0].codePoint, U'\t');
    EXPECT_EQ(words[1]->glyphText(0), "\t");
    EXPECT_EQ(words[2]->index(), 2);
    EXPECT_FALSE(words[2]->isZeroWidthSpace());
    EXPECT_TRUE(splitIntoWords("a\u200Bb")[1]->isZeroWidthSpace());
    EXPECT_TRUE(Word().isWhitespace());
}

TEST(Word, GlyphsKnowTheirBytesAndSelection) {
    const auto word = splitIntoWords("x h\u00E9llo")[2];
    ASSERT_EQ(word->text(), "h\u00E9llo");
    ASSERT_EQ(word->glyphs().size(), 5u);
    EXPECT_EQ(word->glyphs()[1].begin, 1);
    EXPECT_EQ(word->glyphs()[1].end, 3) << "offsets within the word";
    EXPECT_EQ(word->textOfGlyphs(1, 2), "\u00E9l");
    EXPECT_EQ(word->textOfGlyphs(0, 4), "h\u00E9llo");
    EXPECT_EQ(word->textOfGlyphs(3, 2), "");
    EXPECT_EQ(word->textOfGlyphs(0, 5), "");
    EXPECT_EQ(word->glyphText(1), "\u00E9");
    EXPECT_EQ(word->glyphText(5), "");

    word->setGlyphsSelected(-3, 1, true);
    word->setGlyphSelected(4, true);
    std::string marks;
    for (const Glyph& glyph : word->glyphs())
        marks += glyph.selected ? '1' : '0';
    EXPECT_EQ(marks, "11001");
    word->setSelected(false);
    EXPECT_FALSE(word->isSelected()) << "the word itself is never marked";
    EXPECT_EQ(word->glyphs()[0].selected, 0);
}

TEST(Word, OneWordOfAWholeTextKeepsItsBlanks) {
    const auto word = makeWord("1. ");
    EXPECT_EQ(word->text(), "1. ");
    ASSERT_EQ(word->glyphs().size(), 3u);
    EXPECT_EQ(word->glyphs()[2].codePoint, U' ');
    EXPECT_EQ(word->index(), 0);
    // Malformed bytes decode by the program's shared rules; what is no code point becomes U+FFFD.
    EXPECT_EQ(makeWord("a\xFF")->glyphs()[1].codePoint, 0xFFu);
    EXPECT_EQ(makeWord("a\xED\xA0\x80")->glyphs()[1].codePoint, 0xFFFDu);
}

} // namespace
} // namespace F2::html
