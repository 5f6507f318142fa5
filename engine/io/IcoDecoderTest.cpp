#include "engine/io/IcoDecoder.h"

#include "engine/io/ImageKind.h"

#include <gtest/gtest.h>
#include <lodepng.h>
#include <vector>

namespace F2 {
namespace {

void put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, unsigned x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

struct Entry {
    int width;
    int height;
    int bits;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> iconFile(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, static_cast<unsigned>(entries.size()));
    std::size_t offset = 6 + 16 * entries.size();
    for (const Entry& e : entries) {
        file.push_back(static_cast<std::uint8_t>(e.width));
        file.push_back(static_cast<std::uint8_t>(e.height));
        file.insert(file.end(), {0, 0});
        put16(file, 1);
        put16(file, static_cast<unsigned>(e.bits));
        put32(file, static_cast<unsigned>(e.data.size()));
        put32(file, static_cast<unsigned>(offset));
        offset += e.data.size();
    }
    for (const Entry& e : entries)
        file.insert(file.end(), e.data.begin(), e.data.end());
    return file;
}

std::vector<std::uint8_t> bitmapHeader(int w, int h, int bits, int colours) {
    std::vector<std::uint8_t> v;
    put32(v, 40);
    put32(v, static_cast<unsigned>(w));
    put32(v, static_cast<unsigned>(h * 2));
    put16(v, 1);
    put16(v, static_cast<unsigned>(bits));
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    put32(v, static_cast<unsigned>(colours));
    put32(v, 0);
    return v;
}

// A 2 x 2 four-bit image with a two-colour palette; the mask makes the bottom-right pixel transparent.
Entry paletteEntry() {
    Entry e{2, 2, 4, bitmapHeader(2, 2, 4, 2)};
    e.data.insert(e.data.end(), {0, 0, 255, 0, 255, 0, 0, 0}); // red, blue (B G R 0)
    // Rows bottom-up, 4 bytes each: bottom row (1, 0), top row (0, 1).
    e.data.insert(e.data.end(), {0x10, 0, 0, 0, 0x01, 0, 0, 0});
    e.data.insert(e.data.end(), {0x40, 0, 0, 0, 0x00, 0, 0, 0}); // mask, bottom row: pixel 1 set
    return e;
}

TEST(IcoDecoderTest, DecodesPaletteBitmapsWithTheirMask) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(decodeIco(iconFile({paletteEntry()}), rgba, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    const std::vector<std::uint8_t> expected = {
        255, 0, 0,   255, 0,   0, 255, 255, // top: red, blue
        0,   0, 255, 255, 255, 0, 0,   0};  // bottom: blue, red transparent
    EXPECT_EQ(rgba, expected);
}

TEST(IcoDecoderTest, ChoosesTheLargestImageAndReadsPngEntries) {
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 3);
    unsigned char* png = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(lodepng_encode_memory(&png, &size, pixels.data(), 4, 4, LCT_RGBA, 8), 0u);
    Entry pngEntry{4, 4, 32, std::vector<std::uint8_t>(png, png + size)};
    free(png);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(decodeIco(iconFile({paletteEntry(), pngEntry}), rgba, w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(rgba, pixels);
    EXPECT_EQ(imageKindOfBytes(iconFile({pngEntry})), ImageKind::Ico);
}

TEST(IcoDecoderTest, RefusesWhatIsNotASoundIcon) {
    const auto good = iconFile({paletteEntry()});
    auto typeTwo = good;
    typeTwo[2] = 2;
    auto noImages = good;
    noImages[4] = 0;
    auto tooMany = good;
    tooMany[4] = 21;
    auto farOffset = good;
    farOffset[6 + 12] = 0xFF;
    auto badBits = good;
    badBits[22 + 14] = 3;
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() - 6);
    for (const auto& bytes : {typeTwo, noImages, tooMany, farOffset, badBits, cut}) {
        std::vector<std::uint8_t> rgba = {1};
        int w = -1, h = -1;
        EXPECT_FALSE(decodeIco(bytes, rgba, w, h));
        EXPECT_EQ(rgba, std::vector<std::uint8_t>{1});
        EXPECT_EQ(w, -1);
    }
}

TEST(ImageKindTest, FirstTwelveBytesNameTheFormat) {
    const auto bytes = [](std::initializer_list<int> head) {
        std::vector<std::uint8_t> v;
        for (int b : head)
            v.push_back(static_cast<std::uint8_t>(b));
        v.resize(std::max<std::size_t>(v.size(), 12), 0);
        return v;
    };
    EXPECT_EQ(imageKindOfBytes(bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})), ImageKind::Png);
    EXPECT_EQ(imageKindOfBytes(bytes({0, 0, 1, 0})), ImageKind::Ico);
    EXPECT_EQ(imageKindOfBytes(bytes({0xFF, 0xD8, 0xFF})), ImageKind::Jpeg);
    EXPECT_EQ(imageKindOfBytes(bytes({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P'})), ImageKind::WebP);
    EXPECT_EQ(imageKindOfBytes(bytes({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'})),
              ImageKind::Unknown);
    const std::vector<std::uint8_t> shortPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
    EXPECT_EQ(imageKindOfBytes(shortPng), ImageKind::Unknown);
}

} // namespace
} // namespace F2
