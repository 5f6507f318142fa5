#include "engine/renderer/images/Bc7Compressor.h"

#include "engine/renderer/images/testing/Bc7Reference.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace F2::renderer {
namespace {

using Block = std::array<std::uint8_t, 16>;

std::vector<std::uint8_t> solidTile(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> tile;
    for (int i = 0; i < 16; ++i)
        tile.insert(tile.end(), {r, g, b, a});
    return tile;
}

Block encode(const std::vector<std::uint8_t>& tile) {
    Block block{};
    Bc7Compressor::encodeBlock(tile.data(), block.data());
    return block;
}

int modeOf(const Block& block) {
    int mode = 0;
    while (mode < 8 && !((block[0] >> mode) & 1))
        ++mode;
    return mode;
}

TEST(Bc7CompressorTest, SizesThatAreNotMultiplesOfFourGiveNothing) {
    const std::vector<std::uint8_t> pixels(8 * 6 * 4, 255);
    Bc7Compressor compressor;
    EXPECT_EQ(compressor.compressImage(pixels.data(), 6, 4), nullptr);
    EXPECT_EQ(compressor.compressImage(pixels.data(), 4, 6), nullptr);
    EXPECT_TRUE(compressor.output().empty());

    // 8 x 4: two blocks, the left tile first.
    std::vector<std::uint8_t> twoTiles(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
                twoTiles[(y * 8 + x) * 4 + c] = 255;
    const std::uint8_t* blocks = compressor.compressImage(twoTiles.data(), 8, 4);
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(compressor.output().size(), 32u);
    Block left;
    Block right;
    std::copy(blocks, blocks + 16, left.begin());
    std::copy(blocks + 16, blocks + 32, right.begin());
    EXPECT_EQ(left, encode(solidTile(0, 0, 0, 0)));
    EXPECT_EQ(right, encode(solidTile(255, 255, 255, 255)));
}

TEST(Bc7CompressorTest, SolidTilesGiveTheirKnownBlocks) {
    struct Case {
        std::vector<std::uint8_t> tile;
        Block block;
    };
    const Case cases[] = {
        // Mode 6, colour endpoints 0, alpha endpoints 127 with p-bits 0: black with alpha 254.
        {solidTile(0, 0, 0, 255), {0x40, 0, 0, 0, 0, 0, 0xFE, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Mode 6, every endpoint 127 with p-bits 1.
        {solidTile(255, 255, 255, 255),
         {0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {solidTile(0, 0, 0, 0), {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode(c.tile), c.block);

    std::uint8_t decoded[64];
    testing::decodeBc7Block(encode(solidTile(0, 0, 0, 255)).data(), decoded);
    EXPECT_EQ(decoded[3], 254);
    testing::decodeBc7Block(encode(solidTile(255, 255, 255, 255)).data(), decoded);
    EXPECT_EQ(decoded[0], 255);
    EXPECT_EQ(decoded[3], 255);
}

TEST(Bc7CompressorTest, OpaqueTilesUseModes6And1AndTransparentOnesModes6To7) {
    std::uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    int seen[8] = {};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> tile(64);
        const bool opaque = round % 2 == 0;
        // Two colour clusters in a random arrangement, sometimes with noise.
        std::uint8_t base[2][4];
        for (auto& colour : base)
            for (auto& c : colour)
                c = static_cast<std::uint8_t>(next());
        for (int i = 0; i < 16; ++i) {
            const int which = (next() >> 7) & 1;
            for (int c = 0; c < 4; ++c)
                tile[i * 4 + c] =
                    static_cast<std::uint8_t>(base[which][c] + (round % 3 == 0 ? next() % 8 : 0));
            if (opaque)
                tile[i * 4 + 3] = 255;
        }
        const Block block = encode(tile);
        const int mode = modeOf(block);
        ++seen[mode];
        if (opaque)
            EXPECT_TRUE(mode == 6 || mode == 1) << "round " << round << " mode " << mode;
        else
            EXPECT_TRUE(mode == 6 || mode == 5 || mode == 7) << "round " << round << " mode " << mode;
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[7], 0);

    // One pixel of alpha 254 is enough for the alpha path.
    std::vector<std::uint8_t> almost = solidTile(10, 200, 30, 255);
    almost[5 * 4 + 3] = 254;
    const Block block = encode(almost);
    EXPECT_NE(modeOf(block), 1);
    std::uint8_t decoded[64];
    testing::decodeBc7Block(block.data(), decoded);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(decoded[i * 4 + 3], almost[i * 4 + 3], 1);
}

TEST(Bc7CompressorTest, TwoColourTilesInAShapeComeBackExactly) {
    // Red and blue: no one subset spans both (its box corners are black and magenta), so only the shape
    // that separates them estimates to 0.
    for (int partition : {0, 13, 29, 8}) {
        std::vector<std::uint8_t> tile;
        static const std::uint16_t shapes[] = {0xCCCC, 0xFF00, 0x0FF0, 0xC800};
        const std::uint16_t mask = shapes[partition == 0 ? 0 : partition == 13 ? 1 : partition == 29 ? 2 : 3];
        for (int i = 0; i < 16; ++i) {
            if ((mask >> i) & 1)
                tile.insert(tile.end(), {0, 0, 255, 255});
            else
                tile.insert(tile.end(), {255, 0, 0, 255});
        }
        EXPECT_EQ(bc7::choosePartition(tile.data(), 1), partition);
        std::uint8_t decoded[64];
        testing::decodeBc7Block(encode(tile).data(), decoded);
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(decoded[i * 4 + c], tile[i * 4 + c], 1)
                    << "shape " << partition << " pixel " << i;
    }
}

// The image-level promise: decoded blocks stay within a stated PSNR of the source.
TEST(Bc7CompressorTest, DecodedImagesStayCloseToTheirSources) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels;
        int channels;
        double minimumPsnr;
    };
    const Case cases[] = {
        {"photographic", testing::photographicImage(128, 128), 3, 40.0},
        {"interface", testing::interfaceImage(128, 64), 4, 38.0},
    };
    for (const Case& c : cases) {
        const int width = 128;
        const int height = static_cast<int>(c.pixels.size() / 4 / width);
        Bc7Compressor compressor;
        const std::uint8_t* blocks = compressor.compressImage(c.pixels.data(), width, height);
        ASSERT_NE(blocks, nullptr);
        const auto decoded = testing::decodeBc7Image(blocks, width, height);
        const double quality = testing::psnr(c.pixels, decoded, c.channels);
        EXPECT_GE(quality, c.minimumPsnr) << c.name;
        RecordProperty(c.name, std::to_string(quality));
        std::printf("%s: %.2f dB\n", c.name, quality);

        // Deterministic: the same pixels give the same bytes.
        Bc7Compressor again;
        const std::uint8_t* second = again.compressImage(c.pixels.data(), width, height);
        EXPECT_TRUE(std::equal(blocks, blocks + width * height, second)) << c.name;
    }
}

} // namespace
} // namespace F2::renderer
