#include "engine/renderer/images/TextureAtlas.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace F2::renderer {
namespace {

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    testing::HeadlessDevice m_gpu;
};

TEST_F(TextureAtlasTest, GlyphPagePacksBesideItsReservedBlockAndNeverFrees) {
    TextureAtlas page(m_gpu.device(), 1024, 1024, 4, TextureAtlas::Grey, true, false);
    ASSERT_NE(page.texture(), nullptr);
    EXPECT_EQ(page.padding(), 2);
    EXPECT_EQ(page.uScale(), 32);
    EXPECT_EQ(page.texture()->getFormat(), api::PixelFormat::R8);
    EXPECT_EQ(page.reservedX(), 0);
    EXPECT_EQ(page.reservedY(), 0);

    const auto region = page.allocate(10, 12);
    EXPECT_EQ(region.texture, page.texture());
    EXPECT_EQ(page.regionCount(), 1);
    // The reserved block takes (2 + 2) x (2 + 3 - 1) texels at the top-left.
    const bool overlaps = region.x < 4 && region.y < 4;
    EXPECT_FALSE(overlaps) << region.x << "," << region.y;

    EXPECT_FALSE(page.free(region.x, region.y, 10, 12));
    EXPECT_EQ(page.regionCount(), 1);

    const auto tooBig = page.allocate(1024, 10);
    EXPECT_EQ(tooBig.texture, nullptr);
    EXPECT_EQ(tooBig.x, -1);
    EXPECT_EQ(tooBig.y, -1);
}

TEST_F(TextureAtlasTest, ImagePageHoldsSolidBandsAndFreesItsRegions) {
    TextureAtlas page(m_gpu.device(), 256, 256, 1, TextureAtlas::Rgba, true, true);
    ASSERT_NE(page.texture(), nullptr);
    const api::PixelData data = m_gpu.read(page.texture());
    ASSERT_EQ(data.width, 256u);
    ASSERT_GE(data.pixels.size(), 256u * 11 * 4);
    auto texel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 4>{data.pixels[at], data.pixels[at + 1], data.pixels[at + 2],
                                  data.pixels[at + 3]};
    };
    EXPECT_EQ(texel(1, 1), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(texel(1, 4), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(texel(1, 9), (std::array<int, 4>{0, 0, 0, 255}));

    // The reserved block holds the first 16-texel cell, so the first image starts at the next one.
    const auto first = page.allocate(20, 20);
    EXPECT_EQ(first.x, 16);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(page.regionCount(), 1);
    EXPECT_TRUE(page.free(first.x, first.y, 20, 20));
    EXPECT_EQ(page.regionCount(), 0);
    const auto again = page.allocate(20, 20);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    EXPECT_EQ(page.allocate(300, 1).texture, nullptr);
}

} // namespace
} // namespace F2::renderer
