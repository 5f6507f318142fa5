#pragma once

#include "engine/renderer/canvas/PixelRect.h"
#include "engine/renderer/canvas/VertexFormat.h"

#include <cstdint>

namespace F2::renderer {
class Canvas;
struct Sprite;
namespace api {
class IImage;
}
} // namespace F2::renderer

namespace F2::renderer::canvas {

// A texture-coordinate rectangle (s0, t0, s1, t1) of normalised int16 values.
struct TexCoords {
    std::int16_t s0 = 32767;
    std::int16_t t0 = 32767;
    std::int16_t s1 = -32768;
    std::int16_t t1 = -32768;

    static constexpr TexCoords none() { return {}; }
    static constexpr TexCoords unit() { return {0, 0, 32767, 32767}; }
    bool operator==(const TexCoords&) const = default;
};

// A texel position along an axis of size S as a normalised coordinate: p * 32768 / S, 32767 from S on.
std::int16_t texelToCoordinate(std::uint32_t texel, std::uint32_t size);
// Texel coordinates of a known texture as normalised coordinates.
TexCoords texelRectToCoordinates(const TexCoords& texels, const api::IImage* texture);
// The sprite's coordinate rectangle narrowed to the fractions (fx0, fy0) .. (fx1, fy1).
TexCoords spriteCoordinates(const Sprite& sprite, float fx0 = 0.0f, float fy0 = 0.0f, float fx1 = 1.0f,
                            float fy1 = 1.0f);

// The working record of the quad pipeline and the element of a quad stream: a rectangle in target pixels
// with up to two coordinate sets.
struct TexturedQuad {
    RectF rect;
    TexCoords set0;
    TexCoords set1;
    std::uint8_t keep0 = 0; // clipping leaves the set unchanged
    std::uint8_t keep1 = 0;

    // Cuts the rectangle to the clip and moves the coordinates in proportion; the rectangle becomes the
    // empty value when nothing is left. Degenerate rectangles are left unchanged.
    void clip(const RectF& clipRect);
    // Four vertices top-left, bottom-left, bottom-right, top-right with the brush colour for each corner
    // (reference: the rectangle the colours are computed over).
    void emit(const Canvas& canvas, V2T1C* out, const RectF& reference) const;
    void emit(const Canvas& canvas, V2T2C* out, const RectF& reference) const;
};

// Multiplies pending texel coordinates by 32768 / size of the bound texture (32767 for sizes below 2).
void convertPendingCoordinates(V2T1C* vertices, std::size_t count, const api::IImage* texture);
void convertPendingCoordinates(V2T2C* vertices, std::size_t count, const api::IImage* texture, int set);

} // namespace F2::renderer::canvas
