#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/text/FallbackSet.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/testing/FontFixture.h"
#include "engine/text/UString.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::testing::FontFixture;

constexpr std::uint32_t kThaiBase = 0x11000000;
constexpr std::uint32_t kArabicBase = 0x13000000;

bool isArabicGlyph(char32_t c) {
    return c >= kArabicBase && c < kArabicBase + 0x1000000;
}

class ShapingTest : public FontFixture {
protected:
    ShapedText shape(const std::string& utf8) {
        return m_fonts->getFont("default", 62.0f)->shape(UString::fromUtf8(utf8).toUtf32());
    }
};

TEST_F(ShapingTest, PlainTextPassesUnchanged) {
    const ShapedText shaped = shape("Hello, 1.5%");
    EXPECT_EQ(shaped.glyphs, U"Hello, 1.5%");
    for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
        EXPECT_EQ(shaped.clusters[i], static_cast<std::int32_t>(i));
        EXPECT_EQ(shaped.directions[i], MVFont::kLeftToRight);
    }
}

TEST_F(ShapingTest, ThaiRunsBecomeGlyphCodesThatTheFontDraws) {
    // "ab" + Thai "น้ำ" (a consonant with two marks) + "c" + Thai "ก".
    const ShapedText shaped = shape("ab\u0E19\u0E49\u0E33c\u0E01");
    ASSERT_EQ(shaped.glyphs.size(), shaped.clusters.size());
    EXPECT_EQ(shaped.glyphs.substr(0, 2), U"ab");
    std::size_t thai = 0;
    for (std::size_t i = 2; i < shaped.glyphs.size(); ++i) {
        if (shaped.glyphs[i] == U'c') {
            EXPECT_EQ(shaped.clusters[i], 5) << "after the three Thai code points";
            continue;
        }
        ++thai;
        EXPECT_GE(shaped.glyphs[i], kThaiBase);
        EXPECT_GE(shaped.clusters[i], 2);
        EXPECT_LE(shaped.clusters[i], 6);
    }
    EXPECT_GE(thai, 4u);
    EXPECT_EQ(shaped.clusters.back(), 6);

    // The layout asks its own font for the codes; the chain leads to the shaping font, which draws them.
    auto font = m_fonts->getFont("default", 62.0f);
    for (char32_t code : shaped.glyphs) {
        if (code < kThaiBase)
            continue;
        EXPECT_NE(font->glyph(code, 20).glyphIndex, 0u) << std::hex << static_cast<unsigned>(code);
    }
}

TEST_F(ShapingTest, AJoinerKeepsAThaiRunOpen) {
    const ShapedText joined = shape("\u0E01\u200D\u0E02");
    const ShapedText apart = shape("\u0E01x\u0E02");
    for (std::int32_t cluster : joined.clusters)
        EXPECT_LE(cluster, 2);
    // Two runs: the x is plain text between them.
    EXPECT_EQ(apart.glyphs[1], U'x');
    EXPECT_EQ(apart.clusters[1], 1);
    EXPECT_EQ(apart.clusters[2], 2);
}

TEST_F(ShapingTest, ArabicReordersTheLineRightToLeft) {
    const ShapedText shaped = shape("abc \u0645\u0631\u062D\u0628\u0627 def");
    const std::u32string& g = shaped.glyphs;
    ASSERT_GE(g.size(), 10u);
    EXPECT_EQ(g.substr(0, 4), U"def ");
    EXPECT_EQ(g.substr(g.size() - 4), U" abc");
    for (std::size_t i = 4; i + 4 < g.size(); ++i) {
        EXPECT_TRUE(isArabicGlyph(g[i])) << i;
        EXPECT_EQ(shaped.directions[i], MVFont::kRightToLeft);
    }
    // Neither blank turns right-to-left: one neighbour of each is a left-to-right letter.
    EXPECT_EQ(shaped.directions[3], MVFont::kLeftToRight);
    EXPECT_EQ(shaped.directions[g.size() - 4], MVFont::kLeftToRight);
    // Clusters still name the source: "def" came from 10..12, the leading blank of " abc" from 3.
    EXPECT_EQ(shaped.clusters[0], 10);
    EXPECT_EQ(shaped.clusters[g.size() - 4], 3);
    // HarfBuzz gives the right-to-left run in display order: its first glyph is the word's last letter.
    EXPECT_EQ(shaped.clusters[4], 8);
}

TEST_F(ShapingTest, ArabicAloneIsOneRightToLeftRun) {
    const ShapedText shaped = shape("\u0645\u0631\u062D\u0628\u0627");
    for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
        EXPECT_TRUE(isArabicGlyph(shaped.glyphs[i]));
        EXPECT_EQ(shaped.directions[i], MVFont::kRightToLeft);
    }
    EXPECT_EQ(shaped.clusters.front(), 4);
    EXPECT_EQ(shaped.clusters.back(), 0);
}

TEST_F(ShapingTest, WithoutAnArabicFontTheRunVanishesAndIsLogged) {
    setFallbackFontsFiller(nullptr);
    test::LogCapture log;
    const ShapedText shaped = shape("a\u0645\u0631b\u0645");
    EXPECT_EQ(shaped.glyphs, U"ab");
    EXPECT_EQ(shaped.clusters, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"Font not found for default", "Font not found for default"}));
}

} // namespace
} // namespace F2
