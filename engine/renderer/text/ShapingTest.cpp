#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/text/FallbackSet.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/testing/FontFixture.h"
#include "engine/text/UString.h"

#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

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

// Glyph codes and clusters HarfBuzz gives for one run on its own, with every feature of the font, on the face
// the font's chain picks for the script.
ShapedText harfBuzzRun(MVFont& font, const std::u32string& run, char32_t scriptFirst, std::uint32_t base,
                       std::int32_t clusterBase) {
    ShapedText out;
    const auto shaping = font.findFontFor(GlyphKey{scriptFirst, 0});
    if (!shaping || !shaping->face())
        return out;
    hb_font_t* hbFont = hb_ft_font_create(shaping->face()->face(), nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(run.data()),
                        static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), scriptFirst);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_direction(buffer, hb_script_get_horizontal_direction(script));
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_shape(hbFont, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned int g = 0; g < count; ++g) {
        out.glyphs.push_back(infos[g].codepoint + base);
        out.clusters.push_back(static_cast<std::int32_t>(infos[g].cluster) + clusterBase);
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
    return out;
}

TEST_F(ShapingTest, RunsGetTheGlyphsHarfBuzzGivesWithAllFeatures) {
    // Pieces of a paragraph: plain text (first code point 0) and runs of one script. Marks, split vowels,
    // conjuncts with reph and nukta, ligatures and vowel marks are where substitution works hardest.
    struct Piece {
        std::string text;
        char32_t scriptFirst;
        std::uint32_t base;
    };
    const std::vector<std::vector<Piece>> paragraphs = {
        {{"\u0E19\u0E49\u0E33", 0x0E01, kThaiBase}},
        {{"\u0E01\u0E33\u0E1B\u0E31\u0E49\u0E19\u0E1C\u0E39\u0E49\u0E0D\u0E34\u0E07", 0x0E01, kThaiBase}},
        {{"\u0627\u0644\u0633\u0644\u0627\u0645", 0x0600, kArabicBase}},
        {{"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F", 0x0600, kArabicBase}},
        {{"\u0930\u094D\u0915\u0940\u0915\u094D\u0937\u093F\u095B", 0x0900, 0x10000000}},
        {{"\u0995\u09CB\u09B0\u09CD\u09AE\u09CD\u09AF", 0x0980, 0x12000000}},
        {{"ab ", 0, 0},
         {"\u0E20\u0E32\u0E29\u0E32", 0x0E01, kThaiBase},
         {" ", 0, 0},
         {"\u0939\u093F\u0928\u094D\u0926\u0940", 0x0900, 0x10000000},
         {"\u200B", 0, 0},
         {"\u0E44\u0E17\u0E22", 0x0E01, kThaiBase},
         {"\u200B", 0, 0},
         {"\u0E07\u0E48\u0E32\u0E22", 0x0E01, kThaiBase},
         {"c", 0, 0}},
    };
    auto font = m_fonts->getFont("default", 62.0f);
    for (const auto& pieces : paragraphs) {
        std::u32string text;
        ShapedText expected;
        for (const Piece& piece : pieces) {
            const std::u32string run = UString::fromUtf8(piece.text).toUtf32();
            const auto at = static_cast<std::int32_t>(text.size());
            if (piece.scriptFirst == 0) {
                for (std::size_t i = 0; i < run.size(); ++i) {
                    expected.glyphs.push_back(run[i]);
                    expected.clusters.push_back(at + static_cast<std::int32_t>(i));
                }
            } else {
                // Two runs of one script in a row shape as one.
                const bool joins = !text.empty() && text.back() >= piece.scriptFirst &&
                                   text.back() < piece.scriptFirst + 0x80;
                ASSERT_FALSE(joins) << "a paragraph's runs are apart";
                const ShapedText reference = harfBuzzRun(*font, run, piece.scriptFirst, piece.base, at);
                ASSERT_FALSE(reference.glyphs.empty()) << piece.text;
                expected.glyphs += reference.glyphs;
                expected.clusters.insert(expected.clusters.end(), reference.clusters.begin(),
                                         reference.clusters.end());
            }
            text += run;
        }
        const ShapedText shaped = font->shape(text);
        EXPECT_EQ(shaped.glyphs, expected.glyphs) << UString::fromUtf32(text).toUtf8();
        EXPECT_EQ(shaped.clusters, expected.clusters) << UString::fromUtf32(text).toUtf8();
    }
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
