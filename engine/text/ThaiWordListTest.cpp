#include "engine/text/ThaiWordList.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <utf8.h>
#include <vector>

namespace F2 {
namespace {

// Four Thai letters standing for A, B, C and D.
constexpr char32_t A = U'\u0E01';
constexpr char32_t B = U'\u0E02';
constexpr char32_t C = U'\u0E04';
constexpr char32_t D = U'\u0E07';
constexpr char32_t ZW = ThaiWordList::kZeroWidthSpace;

std::u32string s(std::initializer_list<char32_t> chars) {
    return std::u32string(chars);
}

std::string utf8(const std::u32string& text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

ThaiWordList listOf(const std::vector<std::u32string>& words) {
    ThaiWordList list;
    for (const auto& word : words) {
        list.addWord(word);
    }
    return list;
}

TEST(ThaiWordListTest, SegmentsByLongestDictionaryWord) {
    struct Case {
        const char* what;
        std::vector<std::u32string> words;
        std::u32string text;
        std::vector<std::u32string> pieces;
    };
    const Case cases[] = {
        {"empty text", {s({A, B})}, U"", {}},
        {"no Thai at all", {s({A, B})}, U"plain text 42", {U"plain text 42"}},
        {"longest match wins", {s({A, B, C}), s({A, B})}, s({A, B, C, D}), {s({A, B, C}), s({D})}},
        {"word of the shortest length", {s({A, B})}, s({A, B}), {s({A, B})}},
        {"two words in a row stay two",
         {s({A, B, C}), s({A, B})},
         s({A, B, C, A, B}),
         {s({A, B, C}), s({A, B})}},
        {"all words of one length",
         {s({A, B}), s({C, D}), s({B, C})},
         s({A, B, C, D}),
         {s({A, B}), s({C, D})}},
        {"a word never crosses Latin text", {s({A, B, C})}, s({A, B, U'x', C}), {s({A, B, U'x', C})}},
        {"Latin text joins the stretch after a word",
         {s({A, B}), s({A, B, C})},
         s({A, B, U'x', C}),
         {s({A, B}), s({U'x', C})}},
        {"mixed Thai and Latin",
         {s({A, B})},
         s({U'x', U' ', A, B, U' ', U'y'}),
         {s({U'x', U' '}), s({A, B}), s({U' ', U'y'})}},
        {"Thai letters that begin no word merge with what follows",
         {s({A, B})},
         s({D, C, U'.', A, B, D}),
         {s({D, C, U'.'}), s({A, B}), s({D})}},
        {"a group exists but no length matches", {s({A, B, C})}, s({A, B, D}), {s({A, B, D})}},
    };
    for (const Case& c : cases) {
        const ThaiWordList list = listOf(c.words);
        EXPECT_EQ(list.segment(c.text), c.pieces) << c.what;
        std::u32string joined;
        for (const std::u32string& piece : c.pieces) {
            joined += (joined.empty() ? U"" : U"|") + piece;
        }
        EXPECT_EQ(list.wordBreak(c.text, U'|'), joined) << c.what;
    }
}

TEST(ThaiWordListTest, WordBreakPutsTheSeparatorBetweenPieces) {
    const ThaiWordList list = listOf({s({A, B, C}), s({A, B})});
    EXPECT_EQ(list.wordBreak(s({A, B, C, D}), ZW), s({A, B, C, ZW, D}));
    EXPECT_EQ(list.wordBreak(s({U'x', A, B, U'y'}), U'|'), s({U'x', U'|', A, B, U'|', U'y'}));
    EXPECT_EQ(list.wordBreak(U"no Thai", ZW), U"no Thai");
    EXPECT_EQ(list.wordBreak(U"", ZW), U"");

    const ThaiWordList empty;
    EXPECT_EQ(empty.wordBreak(s({A, B, C, D}), ZW), s({A, B, C, D}));
}

TEST(ThaiWordListTest, Utf8WordBreakMatchesTheCodePointForm) {
    const ThaiWordList list = listOf({s({A, B}), s({C, D})});
    const std::u32string texts[] = {
        s({A, B, C, D}), s({U'a', A, B, U'b', C, D, U'c'}), U"", U"Latin only",
        s({D, A, B, D}), s({A, B, U'\U0001F600', C, D}),
    };
    for (const auto& text : texts) {
        EXPECT_EQ(list.wordBreakUtf8(utf8(text), ZW), utf8(list.wordBreak(text, ZW))) << utf8(text);
    }
}

TEST(ThaiWordListTest, InvalidUtf8BecomesQuestionMarks) {
    const ThaiWordList list = listOf({s({A, B}), s({C, D})});
    const std::string ab = utf8(s({A, B}));
    const std::string cd = utf8(s({C, D}));
    const std::string zw = utf8(s({ZW}));
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {ab + "\xFF" + cd, ab + zw + "?" + zw + cd},
        // A Thai letter cut short at the end.
        {ab + "\xE0\xB8", ab + zw + "?"},
        // An encoded surrogate is not a character.
        {"\xED\xA0\x80" + ab, "?" + zw + ab},
    };
    for (const Case& c : cases) {
        const std::string result = list.wordBreakUtf8(c.input, ZW);
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(utf8::is_valid(result.begin(), result.end()));
    }
    // Even with no words the output is valid UTF-8.
    EXPECT_EQ(ThaiWordList().wordBreakUtf8("a\xC3", ZW), "a?");
}

TEST(ThaiWordListTest, ListLinesThatAreNotPurelyThaiAreRejected) {
    test::LogCapture log;
    ThaiWordList list;
    const std::string ab = utf8(s({A, B}));
    const std::string cd = utf8(s({C, D}));
    const std::string bc = utf8(s({B, C}));
    const std::string dab = utf8(s({D, A, B}));
    list.loadFromBytes(ab + "\r\n" + "\n\n" + cd + " \n" + "\xEF\xBB\xBF" + bc + "\n" + "x" + dab + "\n" +
                       ab + "\n" + utf8(s({A})) + "\xFF\n" + dab);

    EXPECT_EQ(list.wordCount(), 2u); // ab (once) and dab
    EXPECT_TRUE(log.hasError("Ignored bad thai word: \"" + cd + " \""));
    EXPECT_TRUE(log.hasError("Ignored bad thai word: \"\xEF\xBB\xBF" + bc + "\""));
    EXPECT_TRUE(log.hasError("Ignored bad thai word: \"x" + dab + "\""));
    EXPECT_TRUE(log.hasError("Ignored bad thai word: \"" + utf8(s({A})) + "?\""));
    EXPECT_EQ(log.errors().size(), 4u);

    EXPECT_TRUE(list.findWord(s({D, A, B}), 0).isWord);
    EXPECT_FALSE(list.findWord(s({C, D}), 0).isWord);
}

TEST(ThaiWordListTest, LoadWithoutAPackEntryFails) {
    test::LogCapture log;
    ThaiWordList list;
    EXPECT_FALSE(list.load("no-such-list.txt"));
    EXPECT_TRUE(log.hasError("File not exists: no-such-list.txt"));
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace F2
