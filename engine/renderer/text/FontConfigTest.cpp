#include "engine/base/ProcessValues.h"
#include "engine/io/MVDataSourceFactory.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/testing/FontFixture.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::testing::FontFixture;

class FontConfigTest : public FontFixture {};

TEST_F(FontConfigTest, PackConfigurationsSetLineHeightScaleAndFallbacks) {
    auto thai =
        m_fonts->createFont("NotoSansThai-Regular.ttf", MVFont::openFontData("NotoSansThai-Regular"), 62.0f);
    ASSERT_TRUE(thai->hasFace());
    EXPECT_EQ(thai->name(), "NotoSansThai-Regular");
    EXPECT_EQ(thai->lineHeight(), 42.0f) << "floor(0.8 x 53)";
    EXPECT_FLOAT_EQ(thai->glyphScale(), 0.8f);
    EXPECT_EQ(thai->fallbackName(), "fallback:normal");
    EXPECT_TRUE(thai->fallbackSet().primary);
    EXPECT_EQ(thai->fallbackSet().named.count("emoji"), 1u);

    auto mono = m_fonts->getFont("NotoMono-Regular", 62.0f);
    EXPECT_TRUE(mono->face()->monospace());
    EXPECT_EQ(mono->face()->referenceGlyph(), FT_Get_Char_Index(mono->face()->face(), 'O'));

    // No configuration: the asked line height stays as it is, and there are no fallbacks.
    auto plain = m_fonts->createFont("fonts/DejaVuSans-Bold.ttf",
                                     MVFont::openFontData("fonts/DejaVuSans-Bold"), 62.5f);
    EXPECT_EQ(plain->name(), "DejaVuSans-Bold");
    EXPECT_EQ(plain->lineHeight(), 62.5f);
    EXPECT_FALSE(plain->fallbackSet().primary);
    EXPECT_TRUE(plain->fallbackSet().named.empty());
}

TEST_F(FontConfigTest, ConfigurationFileGrammar) {
    usePack({{"test.ttf", "fonts/DejaVuSans.ttf"}, {"other.ttf", "default.ttf"}},
            {{"fonttestcfg.txt", "# - 35\n"
                                 "lineHeight > 53 // the unit\n"
                                 "scale > 0.8\n"
                                 "lineHeight > 99\n"
                                 "/* symbolset > 1-2 */\n"
                                 "symbolset > 48-57; 65;;9-1\n"
                                 "monospace > yes\n"
                                 "box > 1 > 2\n"
                                 "fallback > other\n"}});
    auto font = m_fonts->getFont("test", 62.0f);
    EXPECT_EQ(font->lineHeight(), 42.0f);
    EXPECT_FALSE(font->face()->monospace()) << "yes is not a true text";
    for (char32_t c : {U'0', U'5', U'9', U'A'})
        EXPECT_TRUE(font->inSymbolSet(c));
    for (char32_t c : {U'B', U'/', U':', U'\u0001', U'\u0005'})
        EXPECT_FALSE(font->inSymbolSet(c));
    EXPECT_TRUE(font->hasGlyph({U'7', 20}));
    EXPECT_FALSE(font->hasGlyph({U'B', 20})) << "outside the symbol set";
    // A named fallback font is made at once; the letter comes from it.
    EXPECT_EQ(m_fonts->fontCount(), 2u);
    auto other = m_fonts->getFont("other", 62.0f);
    EXPECT_EQ(font->glyph(U'B', 20).glyphIndex, other->glyph(U'B', 20).glyphIndex);
}

TEST_F(FontConfigTest, SymbolSetsAndFallbackWeights) {
    EXPECT_EQ(MVFont::parseSymbolSet("48-57; 65").size(), 11u);
    EXPECT_TRUE(MVFont::parseSymbolSet("9-1").empty());
    EXPECT_EQ(MVFont::parseSymbolSet(" 7 ; -3x; 12abc").count(12), 1u);
    EXPECT_EQ(MVFont::parseSymbolSet("").size(), 0u);

    usePack({{"a.ttf", "default.ttf"}, {"b.ttf", "default.ttf"}, {"c.ttf", "default.ttf"}},
            {{"fontacfg.txt", "fallback > fallback:Bold\nmonospace > !0\n"},
             {"fontbcfg.txt", "fallback > fallback:bold\n"},
             {"fontccfg.txt", "fallback > fallback:thin\n"}});
    auto a = m_fonts->getFont("a", 62.0f);
    auto b = m_fonts->getFont("b", 62.0f);
    auto c = m_fonts->getFont("c", 62.0f);
    EXPECT_TRUE(a->face()->monospace());
    // Weight 0 (normal) is the only one with the emoji font.
    EXPECT_EQ(a->fallbackSet().named.count("emoji"), 1u);
    EXPECT_EQ(a->fallbackSet().named.at("ar_KW")->name(), "NotoSansArabic-Regular.ttf");
    EXPECT_EQ(b->fallbackSet().named.at("ar_KW")->name(), "NotoSansArabic-Bold.ttf");
    EXPECT_EQ(b->fallbackSet().primary->name(), "fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(c->fallbackSet().named.at("th_TH")->name(), "NotoSansThai-Regular.ttf");
    EXPECT_EQ(c->fallbackSet().named.count("emoji"), 0u);
}

TEST_F(FontConfigTest, ChainPrefersTheUserLocaleThenThePrimaryThenOtherLocales) {
    userLocale() = "th_TH";
    auto font = m_fonts->getFont("default", 62.0f);
    const CachedGlyph& ko = font->glyph(U'\u0E01', 20);
    ASSERT_NE(ko.texture, nullptr);
    auto thai = m_fonts->createFont("NotoSansThai-Regular.ttf", nullptr, 0.0f);
    EXPECT_EQ(ko.glyphIndex, thai->glyph(U'\u0E01', 20).glyphIndex);

    // Cyrillic is in the default face itself; box drawing comes from the primary (DejaVu Sans).
    auto box = font->findFontFor({U'\u2502', 20});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name(), "DejaVuSans");
    // Hangul: neither the user's locale nor the primary has it, so the Korean entry does.
    auto hangul = font->findFontFor({U'\uD55C', 20});
    ASSERT_TRUE(hangul);
    EXPECT_EQ(hangul->name(), "wqy-microhei");
    // Nothing has it: the chain ends at "default" without looping.
    EXPECT_EQ(font->findFontFor({0x10FFFD, 20}), nullptr);
    EXPECT_EQ(font->glyph(0x10FFFD, 20).texture, nullptr);
}

} // namespace
} // namespace F2
