#include "engine/text/StringUtils.h"

#include "engine/text/UString.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace F2 {
namespace {

using Parts = std::vector<std::string>;

TEST(StringUtilsSplit, EmptyPartsRemain) {
    const struct {
        std::string text;
        std::string separator;
        Parts parts;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",", ",", {"", ""}},
        {"aaa", "aa", {"", "a"}}, // matched as a whole, never overlapping itself
        {"a::b::", "::", {"a", "b", ""}},
        {"\xC3\xA9,\xC3\xA9", ",", {"\xC3\xA9", "\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " by " + c.separator);
        EXPECT_EQ(splitString(c.text, c.separator), c.parts);
        if (c.separator.size() == 1) {
            EXPECT_EQ(splitStringByChar(c.text, c.separator[0]), c.parts);
        }
        EXPECT_EQ(joinStrings(c.parts, c.separator), c.text);
    }
}

TEST(StringUtilsSplit, Join) {
    EXPECT_EQ(joinStrings({}, ","), "");
    EXPECT_EQ(joinStrings({"a"}, ","), "a");
    EXPECT_EQ(joinStrings({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(joinStringsByChar({}, ','), "");
    EXPECT_EQ(joinStringsByChar({"a", "", "c"}, ' '), "a  c");
}

TEST(StringUtilsSplit, FindOutsideQuotes) {
    const struct {
        std::string text;
        std::string needle;
        std::size_t start;
        std::size_t expected;
    } cases[] = {
        {R"(a="x,y",b)", ",", 0, 7},
        {R"(a="x\",y",b)", ",", 0, 9}, // a quote after a backslash does not count
        {R"("a,b")", ",", 0, std::string::npos},
        {R"(,"a")", ",", 0, 0},    // position 0 is always returned
        {R"("a,b",c)", ",", 2, 5}, // quotes are counted from the start, whatever the start position
        {"a,b,c", ",", 2, 3},
        {"x", ",", 0, std::string::npos},
        {",", ",", 0, 0},
        {R"(a="b",c="d,e",f)", ",", 0, 5},
        {R"(a="b",c="d,e",f)", ",", 6, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(findOutsideQuotes(c.text, c.needle, c.start), c.expected);
    }
}

TEST(StringUtilsSplit, SplitOutsideQuotes) {
    EXPECT_EQ(splitOutsideQuotes(R"(a=1&b="x&y"&c=)", "&"), (Parts{"a=1", R"(b="x&y")", "c="}));
    EXPECT_EQ(splitOutsideQuotes(R"(b="x=y")", "="), (Parts{"b", R"("x=y")"}));
    EXPECT_EQ(splitOutsideQuotes("a&&b&", "&"), (Parts{"a", "", "b", ""}));
    EXPECT_EQ(splitOutsideQuotes("", "&"), (Parts{""}));
}

TEST(StringUtilsSearch, FindCharAndAffixes) {
    EXPECT_EQ(findChar("abcb", 'b', 0), 1);
    EXPECT_EQ(findChar("abcb", 'b', 2), 3);
    EXPECT_EQ(findChar("abc", 'a', 1), -1);
    EXPECT_EQ(findChar("abc", 'c', 3), -1);
    EXPECT_EQ(findChar("abc", 'c', 7), -1);

    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_TRUE(startsWith("abc", "ab"));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_TRUE(endsWith("abc", ""));
    EXPECT_TRUE(endsWith("abc", "bc"));
    EXPECT_FALSE(endsWith("bc", "abc"));
    EXPECT_FALSE(endsWith("abc", "ab"));
}

TEST(StringUtilsSearch, ReplacedTextIsNotSearchedAgain) {
    const struct {
        std::string text;
        std::string what;
        std::string with;
        std::string expected;
    } cases[] = {
        {"aa", "a", "aa", "aaaa"}, {"&amp;amp;", "&amp;", "&", "&amp;"},
        {"a.b.c", ".", "", "abc"}, {"abc", "", "x", "abc"},
        {"", "a", "b", ""},        {"x%1y%1", "%1", "42", "x42y42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        replaceAllInPlace(text, c.what, c.with);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(replaceAll(c.text, c.what, c.with), c.expected);
    }
}

TEST(StringUtilsCase, OnlyAsciiLettersChange) {
    const std::string mixed = "Ab\xC3\x80\xC3\xA0 Stra\xC3\x9F"
                              "e 1!";
    EXPECT_EQ(toLowerCopy(mixed), "ab\xC3\x80\xC3\xA0 stra\xC3\x9F"
                                  "e 1!");
    EXPECT_EQ(toUpperCopy(mixed), "AB\xC3\x80\xC3\xA0 STRA\xC3\x9F"
                                  "E 1!");
    std::string text = "MiXeD";
    toLowerInPlace(text);
    EXPECT_EQ(text, "mixed");
}

TEST(StringUtilsConversion, StringToBool) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"ON", true},   {"1", true},   {"0", false},  {"On", false},    {"True", false},
        {"yes", false},   {"", false},    {"!", false},  {"!0", true},  {"!false", true}, {"!x", true},
        {"!true", false}, {"!!x", false}, {"!!1", true}, {"1 ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringToBool(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(StringUtilsConversion, IntegersSaturateLikeTheCLibrary) {
    using I32 = std::numeric_limits<std::int32_t>;
    using I64 = std::numeric_limits<std::int64_t>;
    using U32 = std::numeric_limits<std::uint32_t>;
    using U64 = std::numeric_limits<std::uint64_t>;
    const struct {
        const char* text;
        std::int32_t i32;
        std::int64_t i64;
        std::uint32_t u32;
        std::uint64_t u64;
    } cases[] = {
        {"  42abc", 42, 42, 42, 42},
        {"abc", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"- 5", 0, 0, 0, 0},
        {"\t\v\f\r\n+7", 7, 7, 7, 7},
        {"-1", -1, -1, U32::max(), U64::max()},
        {"99999999999", I32::max(), 99999999999LL, U32::max(), 99999999999ULL},
        {"-2147483648", I32::min(), -2147483648LL, 2147483648U, 18446744071562067968ULL},
        {"-2147483649", I32::min(), -2147483649LL, 2147483647U, 18446744071562067967ULL},
        {"4294967295", I32::max(), 4294967295LL, U32::max(), 4294967295ULL},
        {"-4294967296", I32::min(), -4294967296LL, U32::max(), 18446744069414584320ULL},
        {"9223372036854775808", I32::max(), I64::max(), U32::max(), 9223372036854775808ULL},
        {"-9223372036854775808", I32::min(), I64::min(), U32::max(), 9223372036854775808ULL},
        {"18446744073709551616", I32::max(), I64::max(), U32::max(), U64::max()},
        {"-99999999999999999999999", I32::min(), I64::min(), U32::max(), U64::max()},
        {"0x1F", 0, 0, 0, 0},
        {"1,000", 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringToInt(c.text), c.i32);
        EXPECT_EQ(stringToInt64(c.text), c.i64);
        EXPECT_EQ(stringToUInt(c.text), c.u32);
        EXPECT_EQ(stringToUInt64(c.text), c.u64);
    }
    EXPECT_EQ(stringToInt(nullptr), 0);
    EXPECT_EQ(stringToUInt64(nullptr), 0u);
}

TEST(StringUtilsConversion, StringToDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"3.5", 3.5},
        {"  -2.5e3x", -2500.0},
        {"+.5e-1", 0.05},
        {".5", 0.5},
        {"1.", 1.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1.5.5", 1.5},
        {"1,5", 1.0}, // the point is the only decimal separator, whatever the locale
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"abc", 0.0},
        {"0x10", 0.0},
        {"inf", 0.0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"0.0001e-400", 0.0},
        {"0e99999999999", 0.0},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringToDouble(c.text), c.expected);
    }
    EXPECT_EQ(stringToDouble(nullptr), 0.0);
    EXPECT_TRUE(std::signbit(stringToDouble("-1e-400")));
    EXPECT_EQ(stringToFloat("0.1"), 0.1f);
    EXPECT_TRUE(std::isinf(stringToFloat("1e39")));
}

TEST(StringUtilsConversion, HexToInt) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"00e9", 233},    {"", 0},
        {"0g", 0},        {"G1", 1},
        {"FFFF", 0xFFFF}, {"aBcD", 0xABCD},
        {"ffffffff", -1}, {"123456789", 0x23456789}, // beyond eight digits the high ones drop
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexToInt(c.text), c.expected) << c.text;
    }
}

TEST(StringUtilsConversion, NumbersToText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        unsigned decimals;
        const char* fixed;
        const char* shortest;
    } cases[] = {
        {1.005, 2, "1.00", "1"}, // the stored value lies just below 1.005
        {1.25, 2, "1.25", "1.25"},   {10.0, 0, "10", "10"},
        {2.5, 2, "2.50", "2.50"},    {2.0, 2, "2.00", "2"},
        {100.0, 2, "100.00", "100"}, {-0.001, 2, "-0.00", "-0"},
        {0.0, 3, "0.000", "0"},      {-1234567.891, 1, "-1234567.9", "-1234567.9"},
        {inf, 2, "inf", "inf"},      {nan, 2, "nan", "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        EXPECT_EQ(doubleToFixed(c.value, static_cast<int>(c.decimals)), c.fixed);
        EXPECT_EQ(doubleToString(c.value, c.decimals), c.shortest);
    }
    EXPECT_EQ(doubleToFixed(3.25, -1), "3");
}

TEST(StringUtilsEncoding, UrlEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(urlEncode("nice & fast"), "nice%20%26%20fast");
    EXPECT_EQ(urlEncode("aZ09-_.~"), "aZ09-_.~");
    EXPECT_EQ(urlEncode("a+b/c?\xC3\xA9"), "a%2Bb%2Fc%3F%C3%A9");
    EXPECT_EQ(urlEncode(std::string_view("\0\x7F", 2)), "%00%7F");
}

TEST(StringUtilsEncoding, WideStringsHoldUtf16Units) {
    EXPECT_EQ(utf8ToWide("\xF0\x9F\x98\x80"), (std::wstring{0xD83D, 0xDE00}));
    EXPECT_EQ(wideToUtf8(std::wstring{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8ToWide(""), L"");
    EXPECT_EQ(wideToUtf8(L""), "");
    EXPECT_EQ(wideToUtf8(std::wstring{0x10041}), "A"); // only the low 16 bits are a unit

    // The wide form follows exactly the rules of the UTF-16 string type.
    const std::string bytes[] = {"abc",      "\xC3\xA9", "\xC0\x41", "\x80\xFF", "\xF4\x90\x80\x80",
                                 "\xE2\x82", "A\xF0\x9F"};
    for (const std::string& text : bytes) {
        SCOPED_TRACE(testing::PrintToString(text));
        const UString reference = UString::fromUtf8(text);
        const std::wstring wide = utf8ToWide(text);
        EXPECT_EQ(std::u16string(wide.begin(), wide.end()),
                  std::u16string(reference.begin(), reference.end()));
        EXPECT_EQ(wideToUtf8(wide), reference.toUtf8());
    }
    const std::u16string unitSequences[] = {u"\xDC00", u"\xD800\u0041", u"a\xD800"};
    for (const std::u16string& units : unitSequences) {
        const UString reference(units.data(), units.data() + units.size());
        EXPECT_EQ(wideToUtf8(std::wstring(units.begin(), units.end())), reference.toUtf8());
    }
}

TEST(StringUtilsText, StripComments) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a // c\nb", "a \nb"},
        {"a // c", "a "},
        {"//x\n//y\nz", "\n\nz"},
        {"url: \"https://x.com/a\"", "url: \"https://x.com/a\""},
        {"http://x //c\ny", "http://x \ny"},
        {"xhttp://y", "xhttp://y"},
        {"ftp://y", "ftp:"},
        {"x /* c */ y", "x  y"},
        {"x /* a */ y /* b */ z", "x  y  z"},
        {"x /* unterminated\nmore", "x "},
        {"a /* // c */ b\nd */ e", "a  e"}, // the line pass removes the block's closing marker first
        {"s = \"//not a comment\"", "s = \""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        stripComments(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(StringUtilsText, ParseKeyValuePairs) {
    using Map = std::map<std::string, std::string>;
    const struct {
        std::string text;
        Map expected;
    } cases[] = {
        {"a=1 b=\"two\" a=3 c", {{"a", "1"}, {"b", "two"}}},
        {"  k='v'  ", {{"k", "v"}}},
        {"k=\" q=\"\" r=\"x s=y'", {{"k", "\""}, {"q", ""}, {"r", "x"}, {"s", "y"}}},
        {"=v k=a=b", {{"", "v"}, {"k", "a=b"}}},
        {"k= m", {{"k", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Map pairs;
        parseKeyValuePairs(c.text, pairs);
        EXPECT_EQ(pairs, c.expected);
    }

    Map pairs{{"a", "old"}};
    parseKeyValuePairs("a=new b=2", pairs);
    EXPECT_EQ(pairs, (Map{{"a", "old"}, {"b", "2"}}));
}

TEST(StringUtilsText, AbbreviateName) {
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"Aaa Bbb Ccc", "Aaa B. C."},
        {"Aaa", "Aaa"},
        {"", ""},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82",
         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F."},
        {"Aaa  Bbb ", "Aaa B."}, // blank runs leave no stray initials
        {" Aaa Bbb", "Aaa B."},
        {"Aaa \xF0\x9F\x98\x80x", "Aaa \xF0\x9F\x98\x80."}, // an initial outside the BMP stays whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(abbreviateName(c.name), c.expected);
    }
}

TEST(StringUtilsFlags, AnyAndAll) {
    const struct {
        std::vector<bool> flags;
        bool any;
        bool all;
    } cases[] = {
        {{}, false, false},
        {{false}, false, false},
        {{true, false}, true, false},
        {{true, true}, true, true},
        {{false, false, true}, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(anyFlagSet(c.flags), c.any);
        EXPECT_EQ(allFlagsSet(c.flags), c.all);
    }
}

} // namespace
} // namespace F2

TEST(StringUtilsText, TrimAndUnescape) {
    EXPECT_EQ(F2::trimWhitespace(" \t a b \r\n"), "a b");
    EXPECT_EQ(F2::trimWhitespace(" \t\r\n"), "");
    struct Case {
        const char* escaped;
        const char* text;
    };
    const Case cases[] = {
        {"%41b%63", "Abc"},
        {"a+b%20c", "a+b c"},
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"}, // percent-encoded UTF-8 stays UTF-8
        {"\xC3\xA9", "\xC3\xA9"},               // raw UTF-8 passes through
        {"%u00e9", "\xC3\xA9"},
        {"%uD83D%uDE00", "\xF0\x9F\x98\x80"}, // a surrogate pair is one code point
        {"%uD83Dx", "\xEF\xBF\xBDx"},         // a lone surrogate is replaced
        {"100%", "100%"},
        {"%zz%4", "%zz%4"},
        {"%0D%0A", "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(F2::unescapeText(c.escaped), c.text) << c.escaped;
    }
}
