#include "engine/renderer/text/FontManager.h"

#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/MVRasterFont.h"
#include "engine/renderer/text/testing/FontFixture.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::testing::FontFixture;

class FontManagerTest : public FontFixture {};

TEST_F(FontManagerTest, OneFontPerNameWhateverTheLineHeight) {
    auto first = m_fonts->getFont("robotobold", 62.0f);
    auto second = m_fonts->getFont("robotobold", 40.0f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->lineHeight(), 53.0f) << "from its configuration";
    auto unconfigured = m_fonts->getFont("FiraCode-Regular", 62.0f);
    EXPECT_EQ(unconfigured->lineHeight(), 53.0f);
    EXPECT_EQ(m_fonts->getFont("nosuchfont", 30.0f), m_fonts->getFont("nosuchfont", 62.0f));
}

TEST_F(FontManagerTest, MadeFontsAreFoundOnlyUnderTheNameTheyWereMadeWith) {
    auto thai =
        m_fonts->createFont("NotoSansThai-Regular.ttf", MVFont::openFontData("NotoSansThai-Regular"), 62.0f);
    EXPECT_EQ(thai->name(), "NotoSansThai-Regular");
    EXPECT_EQ(thai->lineHeight(), 42.0f) << "it read fontNotoSansThai-Regularcfg.txt";
    EXPECT_EQ(m_fonts->createFont("NotoSansThai-Regular.ttf", nullptr, 10.0f), thai);
    EXPECT_NE(m_fonts->getFont("NotoSansThai-Regular", 62.0f), thai);

    // Without data: a bitmap font, empty without its configuration (the pack has one for "emoji" only).
    auto bitmap = m_fonts->createFont("pictures", nullptr, 62.0f);
    ASSERT_NE(dynamic_cast<MVRasterFont*>(bitmap.get()), nullptr);
    EXPECT_FALSE(bitmap->hasGlyph({0x1F600, 20}));
    EXPECT_EQ(bitmap->glyph(0x1F600, 20).texture, nullptr);
}

TEST_F(FontManagerTest, NewFontsTakeTheManagersScale) {
    m_fonts->setScale(2.0f);
    auto font = m_fonts->getFont("default", 62.0f);
    EXPECT_EQ(font->renderScale(), 2.0f);
    auto made =
        m_fonts->createFont("NotoSansArabic-Bold.ttf", MVFont::openFontData("NotoSansArabic-Bold"), 62.0f);
    EXPECT_EQ(made->renderScale(), 2.0f);
}

} // namespace
} // namespace F2
