#include "engine/text/UString.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

UString U(std::u16string_view units) {
    return UString(units.data(), units.data() + units.size());
}

std::u16string unitsOf(const UString& text) {
    return std::u16string(text.begin(), text.end());
}

std::vector<std::u16string> unitsOf(const std::vector<UString>& pieces) {
    std::vector<std::u16string> result;
    for (const UString& piece : pieces) {
        result.push_back(unitsOf(piece));
    }
    return result;
}

struct Utf8ToUnits {
    std::string bytes;
    std::u16string units;
};

TEST(UStringConversion, Utf8DecodesByFixedRulesWithoutValidating) {
    const Utf8ToUnits cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\x41\xF0\x9F\x98\x80", u"\u0041\xD83D\xDE00"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\x80", u"\u0080"},                   // stray continuation byte is its own code point
        {"\xFF\xF8", u"\u00FF\u00F8"},         // bytes that lead nothing likewise
        {"\xC0\x41", u"\u0001"},               // the following byte's top bits are ignored
        {"\xED\xA0\x80", u"\xD800"},           // encoded surrogate passes through
        {"\xF4\x90\x80\x80", u"\xDC00\xDC00"}, // U+110000: no range check, same formulas
        {"\xF7\xBF\xBF\xBF", u"\xDFBF\xDFFF"}, // largest four-byte form
        {"\xE2\x82", u"\uFFFD"},               // cut at the end: nothing is read past it
        {"A\xF0\x9F", u"A\uFFFD"},
        {"\xC3", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(unitsOf(UString::fromUtf8(c.bytes)), c.units);
        EXPECT_EQ(unitsOf(UString::fromCString(c.bytes.c_str())), c.units);
        UString assigned = U(u"old");
        assigned.assignUtf8(c.bytes);
        EXPECT_EQ(unitsOf(assigned), c.units);
    }
}

TEST(UStringConversion, CStringsStopAtNulAndNullIsEmpty) {
    EXPECT_TRUE(UString::fromCString(nullptr).isEmpty());
    UString text = U(u"keep");
    text.assignCString(nullptr);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(unitsOf(UString::fromCString("ab\0cd")), u"ab");
    EXPECT_EQ(UString::fromUtf8(std::string("ab\0cd", 5)).length(), 5);
}

TEST(UStringConversion, Utf8EncodingOfUnits) {
    const Utf8ToUnits cases[] = {
        {"", u""},
        {"\x7F", u"\u007F"},
        {"\xC2\x80", u"\u0080"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\x41\xF0\x9F\x98\x80", u"\u0041\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"\xED\xB0\x80", u"\xDC00"}, // a lone low surrogate is one code point
        // A high surrogate takes the next unit unchecked, the terminating zero when it is last.
        {"\xE2\x91\x81", u"\xD800\u0041"},
        {"\xE2\x90\x80", u"\xD800"},
        {"\xE2\x82\xAC\xE2\x82\xAC\xF4\x82\x80\x80", u"\u20AC\u20AC\xDBFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(U(c.units).toUtf8(), c.bytes);
        EXPECT_EQ(toUtf8(U(c.units)), c.bytes);
    }
}

TEST(UStringConversion, EveryScalarValueRoundTripsThroughUtf8AndUtf32) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        const UString text = UString::fromUtf32(std::u32string(1, cp));
        const std::string utf8 = text.toUtf8();
        ASSERT_EQ(UString::fromUtf8(utf8), text) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(text.toUtf32(), std::u32string(1, cp)) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(UStringConversion, Utf32FromUnits) {
    const struct {
        std::u16string units;
        std::u32string codePoints;
    } cases[] = {
        {u"", U""},
        {u"\u0041\xD83D\xDE00", U"\u0041\U0001F600"},
        {u"\xDBFF\xDFFF", U"\U0010FFFF"},
        {u"\xD800\u0041", U"?A"},
        {u"\xDC00", U"?"},
        {u"a\xD800", U"a?"},
        {u"\xD800\xD800\xDC00", U"?\U00010000"},
        {u"\xDC00\xD800", U"??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(unitsOf(U(c.units)).size()));
        EXPECT_EQ(U(c.units).toUtf32(), c.codePoints);
    }
}

TEST(UStringConversion, UnitsFromUtf32) {
    const struct {
        std::u32string codePoints;
        std::u16string units;
    } cases[] = {
        {U"", u""},
        {U"\U0001F600", u"\xD83D\xDE00"},
        {U"\U0010FFFF", u"\xDBFF\xDFFF"},
        {U"\U00010000", u"\xD800\xDC00"},
        {std::u32string{0x110000}, u"?"},
        {std::u32string{0xFFFFFFFF, 0x41}, u"?A"},
        {std::u32string{0xD800}, u"\xD800"}, // surrogate values pass unchanged
        {U"\uFFFF", u"\uFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unitsOf(UString::fromUtf32(c.codePoints)), c.units);
    }
}

TEST(UStringConversion, EscapedUtf8) {
    const Utf8ToUnits cases[] = {
        {"caf\\u00e9", u"caf\u00E9"},
        {"\\u00E9\xC3\xA9", u"\u00E9\u00E9"},
        {"\\ud83d\\ude00", u"\xD83D\xDE00"}, // two escapes form the pair by themselves
        {"a\\u0041b", u"aAb"},
        {"\\u", u"\\u"},
        {"\\u12", u"\\u12"}, // fewer than six bytes left: not an escape
        {"x\\u123", u"x\\u123"},
        {"\\u00zz", std::u16string(1, u'\0')}, // non-hexadecimal digits count as 0
        {"\\x0041", u"\\x0041"},
        {"\\\\u0041", u"\\A"},
        {"\\u0041\xE2", u"A\uFFFD"},
        {"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(unitsOf(UString::fromEscapedUtf8(c.bytes)), c.units);
    }
}

TEST(UStringConversion, NumbersToAndFromText) {
    const struct {
        int value;
        const char* text;
    } numbers[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : numbers) {
        EXPECT_TRUE(UString::number(c.value).equalsUtf8(c.text)) << c.text;
        EXPECT_EQ(UString::fromUtf8(c.text).toInt(), c.value) << c.text;
    }

    const struct {
        const char* text;
        int value;
    } texts[] = {
        {"  42abc", 42},          {"\t\n+5", 5},       {"abc", 0}, {"", 0}, {"- 5", 0},
        {"99999999999", INT_MAX}, {"\xEF\xBC\x91", 0}, // a full-width digit is no digit
    };
    for (const auto& c : texts) {
        EXPECT_EQ(UString::fromUtf8(c.text).toInt(), c.value) << c.text;
    }
}

TEST(UStringSearch, IndexOfFollowsStandardSubstringRules) {
    const struct {
        std::u16string text;
        std::u16string pattern;
        int start;
        int expected;
    } cases[] = {
        {u"abcdef", u"", 3, 3},   {u"abc", u"", 3, 3},      {u"abc", u"", 4, -1},
        {u"abc", u"abcd", 0, -1}, {u"abcabc", u"bc", 2, 4}, {u"abcabc", u"bc", 5, -1},
        {u"abc", u"abc", 0, 0},   {u"", u"", 0, 0},         {u"aab", u"ab", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.expected);
        EXPECT_EQ(U(c.text).indexOf(U(c.pattern), c.start), c.expected);
        if (c.start == 0) {
            EXPECT_EQ(U(c.text).contains(U(c.pattern)), c.expected != -1);
        }
    }

    const UString abca = U(u"abca");
    EXPECT_EQ(abca.indexOf(u'a', 1), 3);
    EXPECT_EQ(abca.indexOf(u'a', 4), -1);
    EXPECT_EQ(abca.indexOf(u'x', 0), -1);
    EXPECT_EQ(abca.lastIndexOf(u'a'), 3);
    EXPECT_EQ(UString().lastIndexOf(u'a'), -1);
}

TEST(UStringSearch, PrefixAndEquality) {
    EXPECT_TRUE(U(u"abc").startsWith(U(u"")));
    EXPECT_TRUE(U(u"abc").startsWith(U(u"ab")));
    EXPECT_FALSE(U(u"ab").startsWith(U(u"abc")));
    EXPECT_FALSE(U(u"abc").startsWith(U(u"b")));

    EXPECT_NE(U(u"ab"), U(u"abc"));
    EXPECT_EQ(U(u"a\u00E9"), UString::fromUtf8("a\xC3\xA9"));
    EXPECT_TRUE(U(u"\xDC00").equalsUtf8("\xED\xB0\x80"));
    EXPECT_FALSE(U(u"a").equalsUtf8("a "));
    EXPECT_TRUE(U(u"").equalsCString(""));
    EXPECT_FALSE(U(u"").equalsCString(nullptr));
}

TEST(UStringEdit, ValueSemanticsAndTerminatingZero) {
    UString source = U(u"abc");
    UString copy = source;
    copy[0] = u'x';
    EXPECT_EQ(unitsOf(source), u"abc");

    UString moved = std::move(source);
    EXPECT_EQ(unitsOf(moved), u"abc");
    EXPECT_TRUE(source.isEmpty()); // NOLINT(bugprone-use-after-move)
    copy = std::move(moved);
    EXPECT_TRUE(moved.isEmpty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(*copy.end(), u'\0');

    EXPECT_EQ(unitsOf(UString(3, u'z')), u"zzz");
    EXPECT_TRUE(UString(-2, u'z').isEmpty());
}

TEST(UStringEdit, InPlaceChanges) {
    UString text = U(u"ace");
    text.insert(1, U(u"b"));
    text.insert(3, U(u"d"));
    text.insert(5, U(u"!"));
    EXPECT_EQ(unitsOf(text), u"abcde!");
    text.erase(4, 100);
    EXPECT_EQ(unitsOf(text), u"abcd");
    text.erase(1, 2);
    EXPECT_EQ(unitsOf(text), u"ad");
    text.append(u'a');
    text += U(u"xa");
    text.replaceChar(u'a', u'o');
    EXPECT_EQ(unitsOf(text), u"odoxo");
    text.resize(7);
    EXPECT_EQ(unitsOf(text), (std::u16string{u'o', u'd', u'o', u'x', u'o', 0, 0}));
    text.resize(2);
    EXPECT_EQ(unitsOf(text), u"od");
    text.clear();
    EXPECT_TRUE(text.isEmpty());
}

TEST(UStringEdit, PositionsPastTheEndAreClampedInsteadOfThrowing) {
    UString text = U(u"abc");
    text.insert(10, U(u"d"));
    EXPECT_EQ(unitsOf(text), u"abcd");
    text.insert(-1, U(u"_"));
    EXPECT_EQ(unitsOf(text), u"_abcd");
    text.erase(9, 1);
    EXPECT_EQ(unitsOf(text), u"_abcd");
    EXPECT_TRUE(text.substr(9, 2).isEmpty());
    EXPECT_TRUE(text.mid(6).isEmpty());
}

TEST(UStringEdit, NewStrings) {
    const UString text = U(u"abcdef");
    EXPECT_EQ(unitsOf(text.substr(2, 3)), u"cde");
    EXPECT_EQ(unitsOf(text.substr(4, 10)), u"ef");
    EXPECT_EQ(unitsOf(text.substr(2)), u"cdef");
    EXPECT_EQ(unitsOf(text.substr(6)), u"");
    EXPECT_EQ(unitsOf(text.left(2)), u"ab");
    EXPECT_EQ(unitsOf(text.left(20)), u"abcdef");
    EXPECT_EQ(unitsOf(text.mid(4)), u"ef");
    EXPECT_EQ(unitsOf(text.wrapped(U(u"<p>"), U(u"</p>"))), u"<p>abcdef</p>");
    EXPECT_EQ(unitsOf(U(u"ab") + U(u"") + U(u"c")), u"abc");
}

TEST(UStringEdit, Trimmed) {
    const struct {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {u" \t\r\n", u""},
        {u" a b ", u"a b"},
        {u"", u""},
        {u"\n\tx\r", u"x"},
        {u"\u00A0x\u00A0", u"\u00A0x\u00A0"}, // only the four blanks
        {u"\v x", u"\v x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unitsOf(U(c.text).trimmed()), c.expected);
    }
}

TEST(UStringEdit, ReplaceAllRestartsFromTheBeginning) {
    const struct {
        std::u16string text;
        std::u16string pattern;
        std::u16string replacement;
        std::u16string expected;
    } cases[] = {
        {u"&amp;amp;", u"&amp;", u"&", u"&"}, // the replacement forms a new occurrence
        {u"aabb", u"ab", u"", u""},
        {u"a\nb\n", u"\n", u" ", u"a b "},
        {u"at %time, %time", u"%time", u"12:00", u"at 12:00, 12:00"},
        {u"front.menu", u"front.", u"desktop.", u"desktop.menu"},
        {u"aaabbb", u"ab", u"ba", u"bbbaaa"}, // equal length: each pass moves one unit
        {u"aab", u"ab", u"bba", u"bbbbaa"},   // longer, with a cascade that ends
        {u"abc", u"x", u"y", u"abc"},
        {u"", u"a", u"b", u""},
        // Cases that would never end; replaced text is not searched again.
        {u"aa", u"a", u"aa", u"aaaa"},
        {u"abc", u"", u"x", u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(UString(U(c.text)).toUtf8()));
        EXPECT_EQ(unitsOf(U(c.text).replaceAll(U(c.pattern), U(c.replacement))), c.expected);
    }
    // Each replacement forms a new occurrence with the text before it, forever.
    EXPECT_LT(U(u"aaaab").replaceAll(U(u"ab"), U(u"bbaa")).length(), 100);
}

// Restarting from the beginning, literally, for every text of up to eight units over a and b and
// every pattern and replacement that cannot lengthen the text.
TEST(UStringEdit, ReplaceAllMatchesLiteralRestartsForEveryShortText) {
    std::vector<std::u16string> words = {u""};
    for (std::size_t i = 0; i < words.size() && words[i].size() < 8; ++i) {
        words.push_back(words[i] + u'a');
        words.push_back(words[i] + u'b');
    }
    auto restartFromTheBeginning = [](std::u16string text, const std::u16string& what,
                                      const std::u16string& with) {
        for (auto at = text.find(what); at != std::u16string::npos; at = text.find(what))
            text.replace(at, what.size(), with);
        return text;
    };
    const std::u16string patterns[] = {u"ab", u"ba", u"aab", u"aba", u"abb"};
    for (const std::u16string& what : patterns) {
        for (const std::u16string& with : words) {
            if (with.size() > what.size() || with.find(what) != std::u16string::npos)
                continue;
            for (const std::u16string& text : words) {
                ASSERT_EQ(unitsOf(U(text).replaceAll(U(what), U(with))),
                          restartFromTheBeginning(text, what, with))
                    << UString(U(text)).toUtf8() << " " << UString(U(what)).toUtf8() << " -> "
                    << UString(U(with)).toUtf8();
            }
        }
    }
}

TEST(UStringEdit, Split) {
    const struct {
        std::u16string text;
        std::u16string separator;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {u"a,,b", u",", {u"a", u"", u"b"}},
        {u"a,", u",", {u"a"}},
        {u"a,b,", u",", {u"a", u"b"}},
        {u",a", u",", {u"", u"a"}},
        {u",,", u",", {u"", u""}},
        {u"", u",", {}},
        {u"abc", u",", {u"abc"}},
        {u"a::b:c", u"::", {u"a", u"b:c"}},
        {u"a b", u"", {u"a b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UString(U(c.text)).toUtf8());
        EXPECT_EQ(unitsOf(U(c.text).split(U(c.separator))), c.pieces);
    }
}

class UStringCase : public testing::Test {
protected:
    void TearDown() override { UString::setCaseLanguage("en"); }

    static UString upper(char16_t unit) { return UString(1, unit).toUpper(); }
    static UString lower(char16_t unit) { return UString(1, unit).toLower(); }
};

TEST_F(UStringCase, TablesHoldTheirEntriesAndAreInverse) {
    int upperEntries = 0;
    int lowerEntries = 0;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto u = static_cast<char16_t>(unit);
        const char16_t up = upper(u).unitAt(0);
        const char16_t down = lower(u).unitAt(0);
        if (up != u) {
            ++upperEntries;
            if (u != 0x0131) {
                EXPECT_EQ(lower(up).unitAt(0), u) << std::hex << static_cast<unsigned>(unit);
            }
        }
        if (down != u) {
            ++lowerEntries;
            EXPECT_EQ(upper(down).unitAt(0), u) << std::hex << static_cast<unsigned>(unit);
        }
    }
    EXPECT_EQ(upperEntries, 666);
    EXPECT_EQ(lowerEntries, 665);
}

TEST_F(UStringCase, MappingsOfSingleUnits) {
    const struct {
        char16_t unit;
        char16_t upper;
        char16_t lower;
    } cases[] = {
        {u'a', u'A', u'a'},       {u'I', u'I', u'i'},       {u'i', u'I', u'i'},
        {0x0131, 0x0049, 0x0131}, {0x0130, 0x0130, 0x0130}, {0x00FF, 0x0178, 0x00FF},
        {0x0178, 0x0178, 0x00FF}, {0x00DF, 0x00DF, 0x00DF}, {0x00B5, 0x00B5, 0x00B5},
        {0x00F7, 0x00F7, 0x00F7}, {0x01C6, 0x01C4, 0x01C6}, {0x0268, 0x0197, 0x0268},
        {0x0196, 0x0196, 0x0269}, {0x03C2, 0x03C2, 0x03C2}, {0x03C3, 0x03A3, 0x03C3},
        {0x03CE, 0x038F, 0x03CE}, {0x0451, 0x0401, 0x0451}, {0x0416, 0x0416, 0x0436},
        {0x04F9, 0x04F8, 0x04F9}, {0x1F51, 0x1F59, 0x1F51}, {0x1F52, 0x1F52, 0x1F52},
        {0x24D0, 0x24B6, 0x24D0}, {0xFF5A, 0xFF3A, 0xFF5A}, {0x10D0, 0x10A0, 0x10D0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.unit));
        EXPECT_EQ(upper(c.unit).unitAt(0), c.upper);
        EXPECT_EQ(lower(c.unit).unitAt(0), c.lower);
    }
    EXPECT_EQ(UString::fromUtf8("stra\xC3\x9F"
                                "e")
                  .toUpper()
                  .toUtf8(),
              "STRA\xC3\x9F"
              "E");
    EXPECT_EQ(UString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82").toUpper().toUtf8(),
              "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2");
    // Characters outside the Basic Multilingual Plane never change.
    EXPECT_EQ(unitsOf(U(u"\xD801\xDC28").toUpper()), u"\xD801\xDC28");
}

TEST_F(UStringCase, TurkicDottedAndDotlessI) {
    const struct {
        std::string language;
        bool turkic;
    } languages[] = {{"tr", true}, {"az", true}, {"tr_TR", false}, {"TR", false}, {"en", false}, {"", false}};
    for (const auto& c : languages) {
        SCOPED_TRACE(c.language);
        UString::setCaseLanguage(c.language);
        EXPECT_EQ(UString::turkicCasing(), c.turkic);
        EXPECT_EQ(upper(u'i').unitAt(0), c.turkic ? 0x0130 : 0x0049);
        EXPECT_EQ(lower(u'I').unitAt(0), c.turkic ? 0x0131 : 0x0069);
        EXPECT_EQ(lower(0x0130).unitAt(0), c.turkic ? 0x0069 : 0x0130);
        EXPECT_EQ(upper(0x0131).unitAt(0), 0x0049);
        EXPECT_EQ(unitsOf(U(u"Ab").toLower()), u"ab");
    }
}

} // namespace
} // namespace F2
