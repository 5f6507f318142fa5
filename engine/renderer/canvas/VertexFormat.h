#pragma once

#include "engine/renderer/api/ResourceDescriptions.h"

#include <cstdint>

namespace F2::renderer::canvas {

// The seven vertex formats of canvas commands; the value is stored in every command.
enum class VertexFormat : std::uint8_t {
    V2T1C = 0,
    V2T2C = 1,
    V4T1C = 2,
    V4T2C = 3,
    V2C = 4,
    V4C = 5,
    V4T1L = 6
};
inline constexpr std::uint32_t kVertexFormatCount = 7;

// Positions of two-component formats are normalised device coordinates of the command's target; colours
// are bytes red, green, blue, alpha; texture coordinates are normalised int16 (32767 = 1.0).
struct V2T1C {
    float x, y;
    std::uint32_t color;
    std::int16_t s, t;
};
struct V2T2C {
    float x, y;
    std::uint32_t color;
    std::int16_t s0, t0;
    std::int16_t s1, t1;
};
struct V4T1C {
    float x, y, z, w;
    std::uint32_t color;
    std::int16_t s, t;
};
struct V4T2C {
    float x, y, z, w;
    std::uint32_t color;
    std::int16_t s0, t0;
    std::int16_t s1, t1;
};
struct V2C {
    float x, y;
    std::uint32_t color;
};
struct V4C {
    float x, y, z, w;
    std::uint32_t color;
};
// A clip-space position, the texture rectangle (s0, t0, s1, t1) the coordinate is confined to, and the
// coordinate.
struct V4T1L {
    float x, y, z, w;
    std::int16_t limits[4];
    std::int16_t s, t;
};

static_assert(sizeof(V2T1C) == 16 && sizeof(V2T2C) == 20 && sizeof(V4T1C) == 24 && sizeof(V4T2C) == 28);
static_assert(sizeof(V2C) == 12 && sizeof(V4C) == 20 && sizeof(V4T1L) == 28);

template <class Vertex> struct VertexFormatOf;
template <> struct VertexFormatOf<V2T1C> { static constexpr VertexFormat value = VertexFormat::V2T1C; };
template <> struct VertexFormatOf<V2T2C> { static constexpr VertexFormat value = VertexFormat::V2T2C; };
template <> struct VertexFormatOf<V4T1C> { static constexpr VertexFormat value = VertexFormat::V4T1C; };
template <> struct VertexFormatOf<V4T2C> { static constexpr VertexFormat value = VertexFormat::V4T2C; };
template <> struct VertexFormatOf<V2C> { static constexpr VertexFormat value = VertexFormat::V2C; };
template <> struct VertexFormatOf<V4C> { static constexpr VertexFormat value = VertexFormat::V4C; };
template <> struct VertexFormatOf<V4T1L> { static constexpr VertexFormat value = VertexFormat::V4T1L; };

inline constexpr std::uint32_t kVertexStrides[kVertexFormatCount] = {16, 20, 24, 28, 12, 20, 28};

inline std::uint32_t vertexStride(std::uint8_t format) {
    return format < kVertexFormatCount ? kVertexStrides[format] : 16;
}

// The layout description of a format: its elements and their count.
struct VertexLayoutDescription {
    const api::VertexLayoutElement* elements;
    std::uint32_t count;
};
VertexLayoutDescription vertexLayoutDescription(VertexFormat format);

} // namespace F2::renderer::canvas
