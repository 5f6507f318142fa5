#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace F2 {

namespace renderer::api {
class ITexture2D;
}

// The glyph record every font returns. Texture coordinates are 15-bit fractions of the atlas texture
// (32768 = 1.0); the boxes are in layout pixels relative to the pen position on the baseline, y downwards.
struct CachedGlyph {
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    std::uint32_t glyphIndex = 0;
    std::uint32_t codePoint = 0;
    renderer::api::ITexture2D* texture = nullptr; // null when the glyph has no bitmap
    std::uint16_t texLeft = 0x7FFF;
    std::uint16_t texTop = 0x7FFF;
    std::uint16_t texRight = 0x8000;
    std::uint16_t texBottom = 0x8000;
    float inkLeft = kInf, inkTop = kInf, inkRight = -kInf, inkBottom = -kInf;
    float quadLeft = kInf, quadTop = kInf, quadRight = -kInf, quadBottom = -kInf;
    float advance = 0.0f;
    float size = 0.0f;
};

// A font's line metrics for one pixel size.
struct FontMetrics {
    float ascent = 0.0f;  // pixels above the baseline: the offset from a line's top to its baseline
    float descent = 0.0f; // negative: pixels below
    float reserved1 = 0.0f;
    float height = 0.0f; // ascent minus descent
    float reserved2 = 0.0f;
    float spaceAdvance = 0.0f;
    float factor = 1.0f;
};

// One font of the interface. The canvas draws and measures text through the operations below; the glyph
// rasterising fonts derive from it.
class MVFont {
public:
    explicit MVFont(float lineHeight)
        : m_lineHeight(lineHeight) {}
    virtual ~MVFont() = default;
    MVFont(const MVFont&) = delete;
    MVFont& operator=(const MVFont&) = delete;

    // A negative size is an absolute pixel size; a positive one a factor of the line height. Rounded to the
    // nearest integer, halves away from zero.
    std::uint32_t pixelSize(float size) const {
        const float pixels = size < 0.0f ? -size : size * m_lineHeight;
        return static_cast<std::uint32_t>(std::lround(pixels));
    }
    float lineHeight() const { return m_lineHeight; }

    virtual FontMetrics metrics(std::uint32_t pixelSize) = 0;
    virtual const CachedGlyph& glyph(std::uint32_t codePoint, std::uint32_t pixelSize) = 0;
    virtual float kerning(std::uint32_t previous, std::uint32_t codePoint, std::uint32_t pixelSize) = 0;

protected:
    float m_lineHeight;
};

} // namespace F2
