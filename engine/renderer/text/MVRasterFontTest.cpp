#include "engine/renderer/text/MVRasterFont.h"

#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonText.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/shared/testing/FakeDevice.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::testing::encodePng;
using renderer::testing::gradient;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// An emoji font over a pack of its own: U+1F604 in an atlas at 24 and 56 pixels, U+2603 only as a download,
// U+2764 listed but drawn nowhere.
class MVRasterFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_snowman = m_dir.file("snowman.png");
        renderer::testing::writeFile(m_snowman, encodePng(gradient(56, 56), 56, 56));
        m_context.setPack(
            {{"emoji_font.cfg", bytesOf("Symbols: 128516 10084\nSizes: 56 24\nBaseline: 0.2381\n"
                                        "Remote Config: emoji_descriptor.json\n")},
             {"emoji_descriptor.json",
              bytesOf(R"({"56": {"9731": {"webp": ")" + m_snowman + R"(", "png": "unused"}}, "24": {}})")},
             {"atlasses.json",
              bytesOf(R"({"atlas_emoji1": [{"name": "emoji/128516/24", "x": 8, "y": 0, "w": 24, "h": 24},
                                                             {"name": "emoji/128516/56", "x": 32, "y": 0, "w": 56, "h": 56}]})")},
             {"atlas_emoji1.png", encodePng(gradient(128, 64, true), 128, 64)}});
        m_atlases = std::make_unique<renderer::AtlasManager>(m_gpu.device());
        renderer::AtlasManager::setCurrent(m_atlases.get());
    }
    void TearDown() override {
        renderer::AtlasManager::clearCurrent(m_atlases.get());
        m_atlases.reset();
    }

    std::shared_ptr<MVRasterFont> emoji(float scale) {
        auto font = std::make_shared<MVRasterFont>("emoji", m_gpu.device());
        font->setScale(scale);
        return font;
    }

    test::TempDir m_dir;
    renderer::testing::MainThreadContext m_context;
    renderer::testing::HeadlessDevice m_gpu;
    std::unique_ptr<renderer::AtlasManager> m_atlases;
    std::string m_snowman;
};

TEST_F(MVRasterFontTest, ReadsItsConfigurationAndDescriptor) {
    const auto font = emoji(1.0f);
    EXPECT_EQ(font->symbols(), (std::set<std::int32_t>{9731, 10084, 128516}));
    EXPECT_EQ(font->sizes(), (std::vector<std::int32_t>{24, 56}));
    EXPECT_NEAR(font->baseline(), 0.2381f * 0.825f, 1e-6f);
    EXPECT_TRUE(font->hasGlyph({128516, 15}));
    EXPECT_FALSE(font->hasGlyph({65, 15}));
    // No configuration: nothing to draw.
    MVRasterFont other("nothing", m_gpu.device());
    EXPECT_TRUE(other.symbols().empty());
    EXPECT_EQ(other.glyph({128516, 15})->texture, nullptr);
}

TEST_F(MVRasterFontTest, AtlasGlyphsTakeTheNearestLargerSizeAndAreDrawnLargerForEmoji) {
    struct Case {
        float scale;
        std::uint32_t pixelSize;
        const char* image;
    };
    const Case cases[] = {{1.0f, 15, "emoji:128516:24"},
                          {1.0f, 30, "emoji:128516:56"},
                          {1.0f, 60, "emoji:128516:56"},
                          {2.0f, 15, "emoji:128516:56"}};
    for (const Case& c : cases) {
        const auto font = emoji(c.scale);
        const CachedGlyph* glyph = font->glyph({128516, c.pixelSize});
        const renderer::Sprite* sprite = m_atlases->getImage(c.image);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(glyph->texture, sprite->texture) << c.image;
        EXPECT_EQ(glyph->texLeft, sprite->uLeft) << c.image;
        EXPECT_EQ(glyph->texBottom, sprite->vBottom) << c.image;
        const auto want = static_cast<float>(std::uint32_t(c.pixelSize * c.scale));
        const float d = c.scale / 1.15f;
        EXPECT_FLOAT_EQ(glyph->inkTop, (font->baseline() - 1.0f) * want / d) << c.image;
        EXPECT_FLOAT_EQ(glyph->inkBottom, font->baseline() * want / d) << c.image;
        EXPECT_FLOAT_EQ(glyph->advance, std::ceil(want / d)) << c.image;
        EXPECT_EQ(font->glyph({128516, c.pixelSize}), glyph); // cached
    }
    // Listed, but in no atlas and no descriptor: an empty glyph, no fallback.
    const auto font = emoji(1.0f);
    const CachedGlyph* heart = font->glyph({10084, 15});
    EXPECT_EQ(heart->texture, nullptr);
    EXPECT_EQ(heart->advance, 0.0f);
}

TEST_F(MVRasterFontTest, DownloadedGlyphsAreWrittenIntoTheFontsOwnTexture) {
    const auto font = emoji(1.0f);
    const CachedGlyph* glyph = font->glyph({9731, 40});
    ASSERT_NE(glyph->texture, nullptr);
    ASSERT_EQ(font->descriptor()->textures().size(), 1u);
    EXPECT_EQ(glyph->texture, font->descriptor()->textures()[0]);
    EXPECT_EQ(glyph->texture->getWidth(), 256u);
    EXPECT_EQ(glyph->texLeft, 0);
    EXPECT_EQ(glyph->texRight, 56 * 32768 / 256);
    const auto pixels = gradient(56, 56);
    const auto arrived = [&] {
        const renderer::api::PixelData data = m_gpu.read(glyph->texture);
        return std::equal(pixels.begin(), pixels.begin() + 56 * 4, data.pixels.begin());
    };
    ASSERT_TRUE(m_context.runTasksUntil(arrived));
}

TEST(RemoteGlyphSetTest, ShelvesFillTexturesOfTheirOwn) {
    renderer::shared::testing::FakeDevice device;
    std::string descriptor = R"({"56": {)";
    for (int c = 1; c <= 5; ++c)
        descriptor += (c > 1 ? "," : "") + std::string("\"") + std::to_string(c) + R"(": {"webp": "none"})";
    descriptor += R"(}, "300": {"7": {"webp": "none"}}})";
    std::set<std::int32_t> symbols;
    bool ok = false;
    RemoteGlyphSet set(&device, json::parseString(descriptor, &ok), symbols);
    ASSERT_TRUE(ok);
    EXPECT_EQ(symbols.size(), 6u);
    std::vector<std::uint16_t> lefts;
    const RemoteGlyphRegion* last = nullptr;
    for (std::uint32_t c = 1; c <= 5; ++c) {
        last = set.region(56, c);
        ASSERT_NE(last, nullptr);
        lefts.push_back(last->texLeft);
    }
    // x = 0, 58, 116, 174; the fifth starts a shelf at y = 58.
    EXPECT_EQ(lefts, (std::vector<std::uint16_t>{0, 58 * 128, 116 * 128, 174 * 128, 0}));
    EXPECT_EQ(last->texTop, 58 * 128);
    EXPECT_EQ(set.textures().size(), 1u);
    const RemoteGlyphRegion* big = set.region(300, 7);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(set.textures().size(), 2u);
    EXPECT_EQ(big->texture->getWidth(), 300u);
    EXPECT_EQ(big->texRight, 0x7FFF);
    EXPECT_EQ(set.region(56, 99), nullptr);
}

} // namespace
} // namespace F2
