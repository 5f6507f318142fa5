#include "engine/renderer/images/SpriteDescription.h"

#include "engine/renderer/images/Sprite.h"

#include <array>
#include <gtest/gtest.h>

namespace F2::renderer {
namespace {

const std::unordered_map<std::string, std::string> kAliases = {{"patch10", "9patch:10 scale:2x"},
                                                               {"patch3", "9patch:3 scale:2x"},
                                                               {"rounded10", "patch10 tile:x"},
                                                               {"loop", "loop"}};

Sprite describe(const std::string& description, std::int16_t width = 30, std::int16_t height = 40) {
    Sprite sprite;
    sprite.width = width;
    sprite.height = height;
    applySpriteDescription(sprite, description, kAliases);
    return sprite;
}

using Margins = std::array<std::int16_t, 4>;

Margins margins(const Sprite& sprite) {
    return {sprite.margins[0], sprite.margins[1], sprite.margins[2], sprite.margins[3]};
}

TEST(SpriteDescriptionTest, NinePatchScaleAndTiling) {
    struct Case {
        const char* description;
        Margins margins;
        std::uint32_t flags;
        float scale;
    };
    const Case cases[] = {
        {"rect 9patch:16,16,16,16 scale:2x", {16, 16, 16, 16}, Sprite::NinePatch, 0.5f},
        {"ballon_put 9patch:18,24 scale:2x", {18, 24, 18, 24}, Sprite::NinePatch, 0.5f},
        {"rounded scale:1x 9patch:15", {15, 15, 15, 15}, Sprite::NinePatch, 1.0f},
        {"badge patch10", {10, 10, 10, 10}, Sprite::NinePatch, 0.5f},
        {"badge rounded10", {10, 10, 10, 10}, Sprite::NinePatch | Sprite::TileX, 0.5f}, // alias in an alias
        {"bad 9patch:1,2,3", {0, 0, 0, 0}, 0, 1.0f},
        {"odd 9patch:-7,x4", {-7, 0, -7, 0}, Sprite::NinePatch, 1.0f},
        {"grid tile:xy", {0, 0, 0, 0}, Sprite::TileX | Sprite::TileY, 1.0f},
        {"grid tile:yx", {0, 0, 0, 0}, 0, 1.0f},
        {"gap  tile:y", {0, 0, 0, 0}, Sprite::TileY, 1.0f}, // two blanks: the empty word is skipped
        {"alone", {0, 0, 0, 0}, 0, 1.0f},
        {"self loop tile:x", {0, 0, 0, 0}, Sprite::TileX, 1.0f}, // an alias of itself stops expanding
    };
    for (const Case& c : cases) {
        const Sprite sprite = describe(c.description);
        EXPECT_EQ(margins(sprite), c.margins) << c.description;
        EXPECT_EQ(sprite.flags, c.flags) << c.description;
        EXPECT_EQ(sprite.scale, c.scale) << c.description;
    }
}

TEST(SpriteDescriptionTest, TileOffsetAndPadding) {
    struct Case {
        const char* description;
        std::int16_t offset;
        std::uint8_t axis;
        std::uint8_t parity;
    };
    const Case cases[] = {
        {"t tileOffset:4", 4, 1, 1},          {"t tileOffset:y,4", 4, 0, 1},
        {"t tileOffset:y,50%", 20, 0, 1},                                      // of the 40 texels of height
        {"t tileOffset:x,odd,50%", 15, 1, 0}, {"t tileOffset:150%", 15, 1, 1}, // 45 modulo the width
        {"t tileOffset:Y,even", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const Sprite sprite = describe(c.description);
        EXPECT_EQ(sprite.tileOffset, c.offset) << c.description;
        EXPECT_EQ(sprite.tileOffsetAxis, c.axis) << c.description;
        EXPECT_EQ(sprite.tileOffsetParity, c.parity) << c.description;
    }
    EXPECT_EQ(describe("t tileOffset:50%", 0, 0).tileOffset, 0); // no size: no division by zero

    const Sprite one = describe("p padding:6");
    EXPECT_EQ(one.padding[0], 6);
    EXPECT_EQ(one.padding[1], 6);
    const Sprite two = describe("p padding:2,9");
    EXPECT_EQ(two.padding[0], 2);
    EXPECT_EQ(two.padding[1], 9);
    const Sprite three = describe("p padding:1,2,3");
    EXPECT_EQ(three.padding[0], 0);
}

} // namespace
} // namespace F2::renderer
