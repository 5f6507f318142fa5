#include "engine/renderer/text/MVFont.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/TextureAtlas.h"
#include "engine/renderer/text/FontFace.h"
#include "engine/renderer/text/testing/FontFixture.h"
#include "engine/text/UString.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::testing::FontFixture;

class MVFontTest : public FontFixture {
protected:
    std::shared_ptr<MVFont> defaultFont() { return m_fonts->getFont("default", 62.0f); }
};

TEST_F(MVFontTest, SizesAreAbsoluteWhenNegativeAndFactorsOfTheLineHeightOtherwise) {
    auto font = defaultFont();
    ASSERT_TRUE(font->hasFace());
    ASSERT_EQ(font->lineHeight(), 53.0f);
    EXPECT_EQ(font->pixelSize(-13.0f), 13u);
    EXPECT_EQ(font->pixelSize(0.2453f), 13u);
    EXPECT_EQ(font->pixelSize(0.5f), 27u) << "26.5 rounds away from zero";
    EXPECT_EQ(font->pixelSize(0.28f), 15u);
}

TEST_F(MVFontTest, GlyphBitmapLandsInTheAtlasWithATransparentBorder) {
    auto font = defaultFont();
    const CachedGlyph& a = font->glyph(U'A', 15);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.codePoint, static_cast<std::uint32_t>('A'));
    EXPECT_NE(a.glyphIndex, 0u);
    EXPECT_EQ(a.size, 15.0f);
    EXPECT_GT(a.advance, 5.0f);
    EXPECT_EQ(a.advance, std::ceil(a.advance));
    // The quad is the ink box grown by one pixel on every side, and the texture region matches the quad.
    EXPECT_EQ(a.quadLeft, a.inkLeft - 1);
    EXPECT_EQ(a.quadTop, a.inkTop - 1);
    EXPECT_EQ(a.quadRight, a.inkRight + 1);
    EXPECT_EQ(a.quadBottom, a.inkBottom + 1);
    EXPECT_LT(a.inkTop, 0.0f) << "above the baseline";

    std::uint32_t w = 0, h = 0;
    const auto texels = glyphTexels(a, w, h);
    EXPECT_EQ(static_cast<float>(w), a.quadRight - a.quadLeft);
    EXPECT_EQ(static_cast<float>(h), a.quadBottom - a.quadTop);
    std::uint32_t covered = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t v = texels[y * w + x];
            if (x == 0 || y == 0 || x + 1 == w || y + 1 == h) {
                ASSERT_EQ(v, 0) << "border texel " << x << "," << y;
            }
            covered += v > 128;
        }
    EXPECT_GT(covered, 10u);

    // Cached: the same record again.
    EXPECT_EQ(&font->glyph(U'A', 15), &a);
}

TEST_F(MVFontTest, RenderScaleRasterisesLargerAndScalesBoxesBack) {
    m_fonts->setScale(1.5f);
    auto font = defaultFont();
    const CachedGlyph& h = font->glyph(U'H', 15);
    ASSERT_NE(h.texture, nullptr);
    std::uint32_t w = 0, rows = 0;
    glyphTexels(h, w, rows);
    // Rasterised at ceil(1.5) x 15 = 30 pixels; boxes and advance come back in 15-pixel units.
    EXPECT_FLOAT_EQ((h.inkRight - h.inkLeft) * 2.0f, static_cast<float>(w - 2));
    EXPECT_FLOAT_EQ((h.inkBottom - h.inkTop) * 2.0f, static_cast<float>(rows - 2));
    EXPECT_EQ(h.size, 15.0f);
    EXPECT_LT(h.advance, 14.0f);
}

TEST_F(MVFontTest, ControlCharactersAndSpecialCodePoints) {
    auto font = defaultFont();
    for (char32_t c : {U'\u0001', U'\n', U'\u001F', U'\u007F', U'\u200B', U'\uFFFF'}) {
        const CachedGlyph& g = font->glyph(c, 15);
        EXPECT_EQ(g.glyphIndex, 0u) << static_cast<unsigned>(c);
        EXPECT_EQ(g.texture, nullptr);
        EXPECT_EQ(g.advance, 0.0f);
        EXPECT_EQ(g.texLeft, 0x7FFF);
        EXPECT_EQ(g.texRight, 0x8000);
    }
    // A size that rounds to no pixel, or a glyph too large for any atlas, has no bitmap, in this font or any
    // fallback, and asking for it ends.
    for (const auto& sized : {font, m_fonts->getFont("nosuchfont", 62.0f)}) {
        const CachedGlyph& none = sized->glyph(U'B', 0);
        EXPECT_EQ(none.glyphIndex, 0u);
        EXPECT_EQ(none.texture, nullptr);
        EXPECT_EQ(none.advance, 0.0f);
        EXPECT_EQ(sized->glyph(U'a', 61216).texture, nullptr);
    }
    // Katakana middle dot is drawn as a bullet.
    EXPECT_EQ(font->glyph(U'\u30FB', 15).glyphIndex, font->glyph(U'\u2022', 15).glyphIndex);
    // A space has no ink but still takes a 2 x 2 region of transparent texels.
    const CachedGlyph& space = font->glyph(U' ', 15);
    ASSERT_NE(space.texture, nullptr);
    EXPECT_EQ(space.texRight - space.texLeft, 2 * 32);
    EXPECT_EQ(space.texBottom - space.texTop, 2 * 32);
    EXPECT_GT(space.advance, 0.0f);
}

TEST_F(MVFontTest, FullAtlasOpensANewOneAndEarlierGlyphsKeepTheirs) {
    auto font = defaultFont();
    const CachedGlyph& first = font->glyph(U'W', 300);
    ASSERT_NE(first.texture, nullptr);
    const auto firstTexture = first.texture;
    const auto firstLeft = first.texLeft;
    ASSERT_EQ(MVFont::glyphAtlases().size(), 1u);
    for (char32_t c = U'A'; c <= U'Z' && MVFont::glyphAtlases().size() == 1; ++c)
        font->glyph(c, 300 + static_cast<std::uint32_t>(c));
    ASSERT_EQ(MVFont::glyphAtlases().size(), 2u);
    EXPECT_EQ(first.texture, firstTexture);
    EXPECT_EQ(first.texLeft, firstLeft);
    EXPECT_NE(font->glyph(U'Q', 900).texture, firstTexture) << "new glyphs go into the last atlas";
}

TEST_F(MVFontTest, ScaleChangeDropsGlyphsAndAtlasesOfEveryFont) {
    auto font = defaultFont();
    auto bold = m_fonts->getFont("robotobold", 62.0f);
    font->glyph(U'A', 15);
    bold->glyph(U'A', 15);
    ASSERT_FALSE(MVFont::glyphAtlases().empty());
    const std::uint32_t generation = MVFont::glyphCacheGeneration();

    m_fonts->setScale(1.0f);
    EXPECT_EQ(MVFont::glyphCacheGeneration(), generation) << "the same scale changes nothing";
    EXPECT_FALSE(MVFont::glyphAtlases().empty());

    m_fonts->setScale(2.0f);
    EXPECT_TRUE(MVFont::glyphAtlases().empty());
    EXPECT_EQ(MVFont::glyphCacheGeneration(), generation + m_fonts->fontCount());
    EXPECT_EQ(font->renderScale(), 2.0f);
    const CachedGlyph& again = font->glyph(U'A', 15);
    ASSERT_NE(again.texture, nullptr);
    EXPECT_EQ(again.texture, MVFont::glyphAtlases().back()->texture());
}

TEST_F(MVFontTest, MetricsKerningAndTextWidth) {
    auto font = defaultFont();
    const FontMetrics& metrics = font->metrics(20);
    EXPECT_GT(metrics.ascent, 0.0f);
    EXPECT_LT(metrics.descent, 0.0f);
    EXPECT_EQ(metrics.height, metrics.ascent - metrics.descent);
    EXPECT_EQ(metrics.spaceAdvance, font->glyph(U' ', 20).advance);
    EXPECT_EQ(metrics.factor, 1.0f);
    EXPECT_EQ(font->metrics(0).height, 0.0f);

    const float a = font->glyph(U'A', 20).advance;
    const float v = font->glyph(U'V', 20).advance;
    EXPECT_EQ(font->textWidth(UString::fromUtf8("A"), -20.0f), a);
    const float kern = font->kerning('A', 'V', -20.0f);
    EXPECT_EQ(kern, std::trunc(kern));
    EXPECT_EQ(font->textWidth(UString::fromUtf8("AV"), -20.0f), a + v + kern);
    EXPECT_EQ(font->textWidth(UString(), -20.0f), 0.0f);
    EXPECT_EQ(font->kerning('A', 0, -20.0f), 0.0f);

    auto mono = m_fonts->getFont("NotoMono-Regular", 62.0f);
    EXPECT_EQ(mono->kerning('A', 'V', -20.0f), 0.0f);
    EXPECT_EQ(mono->metrics(20).spaceAdvance, mono->glyph(U'O', 20).advance);
}

TEST_F(MVFontTest, KerningFollowsTheHintDeltasOfTheFace) {
    auto font = defaultFont();
    font->kerning('A', 'V', -20.0f);
    auto& face = const_cast<FontFace&>(*font->face());
    const std::uint32_t a = FT_Get_Char_Index(face.face(), 'A');
    const std::uint32_t v = FT_Get_Char_Index(face.face(), 'V');
    face.storeHintDeltas(20, a, {0, 0});
    face.storeHintDeltas(20, v, {0, 0});
    const float plain = font->kerning('A', 'V', -20.0f);
    EXPECT_EQ(font->kerning('A', 'V', -20.0f), plain);

    // rsbDelta of the left glyph minus lsbDelta of the right one: from 32 on a pixel less, below -32 one
    // more.
    face.storeHintDeltas(20, a, {0, 40});
    EXPECT_EQ(font->kerning('A', 'V', -20.0f), plain - 1.0f);
    face.storeHintDeltas(20, v, {80, 0});
    EXPECT_EQ(font->kerning('A', 'V', -20.0f), plain + 1.0f);

    m_fonts->setScale(2.0f);
    face.storeHintDeltas(20, a, {0, 40});
    EXPECT_EQ(font->kerning('A', 'V', -20.0f), plain - 1.0f) << "the scale change dropped the other deltas";
}

TEST_F(MVFontTest, AFontWithoutDataHasNoFaceAndTakesEveryGlyphFromDefault) {
    auto missing = m_fonts->getFont("nosuchfont", 62.0f);
    EXPECT_FALSE(missing->hasFace());
    EXPECT_EQ(missing->lineHeight(), 0.0f);
    EXPECT_EQ(missing->pixelSize(0.5f), 0u);
    const CachedGlyph& g = missing->glyph(U'B', 16);
    EXPECT_NE(g.texture, nullptr);
    EXPECT_EQ(g.glyphIndex, defaultFont()->glyph(U'B', 16).glyphIndex);
}

TEST_F(MVFontTest, UnreadableFontDataIsLogged) {
    test::LogCapture log;
    usePack({}, {{"broken.ttf", "not a font at all"}});
    auto broken = m_fonts->getFont("broken", 62.0f);
    EXPECT_FALSE(broken->hasFace());
    EXPECT_TRUE(log.hasError("Failed to create FreeType face"));
}

} // namespace
} // namespace F2
