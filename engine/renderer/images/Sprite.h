#pragma once

#include <cstdint>

namespace F2::renderer {

namespace api {
class ITexture2D;
}

// One drawable image as the atlas manager hands it out; the canvas reads it when a sprite command is built.
// Texture coordinates are 15-bit fractions of the texture (32767 = far edge) while the sprite has a texture,
// texel positions while it has none yet.
struct Sprite {
    // Bits of `flags`.
    enum Flag : std::uint32_t {
        NinePatch = 0x001,
        TileY = 0x002,
        TileX = 0x004,
        SolidBlack = 0x008,
        SolidWhite = 0x010,
        Transparent = 0x020,
        Colour = 0x040 | 0x080,
        OwnPixels = 0x100,
        Loading = 0x200,
        Failed = 0x400,
    };

    api::ITexture2D* texture = nullptr; // not owned
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint16_t uLeft = 0;
    std::uint16_t vTop = 0;
    std::uint16_t uRight = 0;
    std::uint16_t vBottom = 0;
    // Nine-patch margins in texels: left, top, right, bottom.
    std::int16_t margins[4] = {0, 0, 0, 0};
    float scale = 1.0f;
    std::uint32_t flags = 0;
    // Stagger of tiled drawing: the amount in texels; axis 1 = rows shift across, 0 = columns shift down;
    // parity 0 = odd rows (columns) shift, 1 = even ones.
    std::int16_t tileOffset = 0;
    std::uint8_t tileOffsetAxis = 1;
    std::uint8_t tileOffsetParity = 1;
    std::int16_t padding[2] = {0, 0};
    std::int32_t requestedWidth = 0;
    std::int32_t requestedHeight = 0;
};

} // namespace F2::renderer
