#include "engine/renderer/api/PixelFormat.h"

#include "engine/renderer/api/ResourceDescriptions.h"

#include <gtest/gtest.h>

namespace F2::renderer::api {
namespace {

struct FormatCase {
    PixelFormat format;
    const char* name;
    std::uint32_t bits;
    bool compressed;
    std::uint32_t width, height;
    std::uint64_t levelBytes;
    std::uint64_t rowBytes;
};

class PixelFormatTableTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormatTableTest, NameBitsCompressionAndSizeRule) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(pixelFormatName(c.format), c.name);
    EXPECT_EQ(pixelFormatInfo(c.format).bits, c.bits);
    EXPECT_EQ(isCompressed(c.format), c.compressed);
    EXPECT_EQ(pixelFormatSize(c.format, c.width, c.height), c.levelBytes);
    EXPECT_EQ(pixelFormatSize(c.format, c.width, 1), c.rowBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PixelFormatTableTest,
    ::testing::Values(
        FormatCase{PixelFormat::None, "None", 0, false, 8, 8, 0, 0},
        FormatCase{PixelFormat::RGB8, "RGB8", 32, false, 3, 2, 24, 12},
        FormatCase{PixelFormat::RGBA8, "RGBA8", 32, false, 5, 3, 60, 20},
        FormatCase{PixelFormat::R8, "R8", 8, false, 5, 3, 15, 5},
        FormatCase{PixelFormat::RGB565, "RGB565", 16, false, 4, 4, 32, 8},
        FormatCase{PixelFormat::Depth24Stencil8, "Depth24Stencil8", 32, false, 2, 2, 16, 8},
        // 4-pixel blocks: partial blocks round up.
        FormatCase{PixelFormat::BC1, "BC1", 4, true, 5, 5, 2 * 2 * 8, 2 * 8},
        FormatCase{PixelFormat::BC3, "BC3", 8, true, 4, 4, 16, 16},
        FormatCase{PixelFormat::ETC2_RGBA8, "ETC2_RGBA8", 8, true, 9, 1, 3 * 16, 3 * 16},
        FormatCase{PixelFormat::ATC_RGB, "ATC_RGB", 4, true, 1, 1, 8, 8},
        // PVRTC v1 has minimum sizes.
        FormatCase{PixelFormat::PVRTC_RGB_2BPP_V1, "PVRTC_RGB_2BPP_V1", 2, true, 4, 4, (16 * 8 * 2 + 7) / 8,
                   (16 * 8 * 2 + 7) / 8},
        FormatCase{PixelFormat::PVRTC_RGBA_4BPP_V1, "PVRTC_RGBA_4BPP_V1", 4, true, 16, 2,
                   (16 * 8 * 4 + 7) / 8, (16 * 8 * 4 + 7) / 8},
        FormatCase{PixelFormat::PVRTC_RGBA_2BPP_V2, "PVRTC_RGBA_2BPP_V2", 2, true, 9, 5, 2 * 2 * 8, 2 * 8},
        FormatCase{PixelFormat::PVRTC_RGBA_4BPP_V2, "PVRTC_RGBA_4BPP_V2", 4, true, 9, 5, 3 * 2 * 8, 3 * 8},
        FormatCase{PixelFormat::RGB16F, "RGB16F", 48, false, 2, 2, 24, 12},
        FormatCase{PixelFormat::RGB32F, "RGB32F", 96, false, 2, 1, 24, 24},
        FormatCase{PixelFormat::LA32F, "LA32F", 64, false, 3, 3, 72, 24}));

TEST(PixelFormatTable, EveryFormatHasADistinctNameAndCompressedOnesFormAContiguousRange) {
    for (std::uint32_t i = 0; i < kPixelFormatCount; ++i) {
        const auto format = static_cast<PixelFormat>(i);
        EXPECT_FALSE(pixelFormatName(format).empty()) << i;
        for (std::uint32_t j = 0; j < i; ++j)
            EXPECT_NE(pixelFormatName(format), pixelFormatName(static_cast<PixelFormat>(j)));
        EXPECT_EQ(isCompressed(format), i >= 15 && i <= 38) << pixelFormatName(format);
        EXPECT_EQ(isDepthFormat(format), i >= 8 && i <= 14) << pixelFormatName(format);
    }
}

TEST(TextureLevels, LevelCountIsClampedToTheFullChain) {
    EXPECT_EQ(textureLevelCount(1, 1, 0), 1u);
    EXPECT_EQ(textureLevelCount(256, 64, 20), 9u);
    EXPECT_EQ(textureLevelCount(256, 64, 3), 3u);
    EXPECT_EQ(textureLevelCount(100, 20, 0), 1u);
}

TEST(TextureLevels, LevelSizesUseTheRuleOrTheExplicitPitch) {
    TextureDescription desc;
    desc.width = 100;
    desc.height = 20;
    desc.format = PixelFormat::RGBA8;
    desc.mipLevels = textureLevelCount(100, 20, 20); // 7
    EXPECT_EQ(levelExtent(100, 3), 12u);
    EXPECT_EQ(levelExtent(20, 3), 2u);
    EXPECT_EQ(levelExtent(20, 6), 1u);
    EXPECT_EQ(textureLevelSize(desc, 3), 12u * 2 * 4);
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < 7; ++level)
        total += std::uint64_t{levelExtent(100, level)} * levelExtent(20, level) * 4;
    EXPECT_EQ(textureByteSize(desc), total);

    desc.rowPitch = 512;
    EXPECT_EQ(textureLevelSize(desc, 0), 20u * 512);
    EXPECT_EQ(textureLevelSize(desc, 3), 2u * 512);
}

} // namespace
} // namespace F2::renderer::api
