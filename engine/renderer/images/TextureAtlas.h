#pragma once

#include "engine/renderer/images/CellGridAllocator.h"

#include <cstdint>
#include <memory>
#include <vector>

struct stbrp_context;
struct stbrp_node;

namespace F2::renderer {

namespace api {
class IDevice;
class ITexture2D;
} // namespace api

// One device texture into which small images are packed at run time: the glyphs of every font and the images
// loaded one by one. A page reserves a block of solid texels (transparent, white, black) at creation. Pages
// that are not releasable pack with a skyline packer and never free; releasable ones use a grid of 16-texel
// cells. Held by shared pointers; main thread only.
class TextureAtlas {
public:
    // Pixel formats of the page's images.
    enum PixelFormat : std::int32_t { Grey = 0, GreyAlpha = 1, Rgb = 2, Rgba = 3 };

    struct Region {
        api::ITexture2D* texture = nullptr; // none when the page had no room
        std::int16_t x = -1;
        std::int16_t y = -1;
    };

    TextureAtlas(api::IDevice* device, std::int16_t width, std::int16_t height, std::int16_t padding,
                 std::int32_t pixelFormat, bool textureFlag, bool releasable);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // A place for a w x h image; each region keeps `padding` texels to its right and below.
    Region allocate(std::int32_t w, std::int32_t h);
    // Only releasable pages free; others answer false.
    bool free(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

    api::ITexture2D* texture() const { return m_texture; }
    bool releasable() const { return m_releasable; }
    std::int16_t regionCount() const { return m_regionCount; }
    std::int16_t padding() const { return m_padding; }
    // One texel in the 15-bit texture-coordinate fractions.
    std::uint16_t uScale() const { return m_uScale; }
    std::uint16_t vScale() const { return m_vScale; }
    // Where the solid block went (its top-left texel).
    std::int32_t reservedX() const { return m_reservedX; }
    std::int32_t reservedY() const { return m_reservedY; }

    // Rows of the solid block of a pixel format (three columns wide).
    static std::int32_t reservedRows(std::int32_t pixelFormat);

private:
    api::IDevice* m_device = nullptr;
    api::ITexture2D* m_texture = nullptr;
    bool m_releasable = false;
    std::int16_t m_regionCount = 0;
    std::int16_t m_padding = 0;
    std::uint16_t m_uScale = 0;
    std::uint16_t m_vScale = 0;
    std::unique_ptr<stbrp_context> m_packer;
    std::vector<stbrp_node> m_nodes;
    std::unique_ptr<CellGridAllocator> m_cells;
    std::int32_t m_reservedX = -1;
    std::int32_t m_reservedY = -1;
};

} // namespace F2::renderer
