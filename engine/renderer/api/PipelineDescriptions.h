#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace F2::renderer::api {

enum class TextureFilter : std::uint32_t {
    nearest = 0,
    linear = 1,
    nearest_mipmap_nearest = 2,
    nearest_mipmap_linear = 3,
    linear_mipmap_nearest = 4,
    linear_mipmap_linear = 5,
};

enum class TextureWrap : std::uint32_t { clamp = 0, normal_repeat = 1, mirrored_repeat = 2 };

enum class BlendFunc : std::uint32_t {
    zero = 0,
    one = 1,
    src_color = 2,
    one_minus_src_color = 3,
    dst_color = 4,
    one_minus_dst_color = 5,
    src_alpha = 6,
    one_minus_src_alpha = 7,
    dst_alpha = 8,
    one_minus_dst_alpha = 9,
};

enum class BlendOp : std::uint32_t { add = 0, subtract = 1, rev_subtract = 2 };

// Bit set; only the low four bits are used.
enum ColorMask : std::uint32_t { red = 1, green = 2, blue = 4, alpha = 8, all = 15 };

enum class ComparisonFunc : std::uint32_t {
    never = 0,
    less = 1,
    equal = 2,
    less_equal = 3,
    greater = 4,
    not_equal = 5,
    greater_equal = 6,
    always = 7,
};

enum class StencilOp : std::uint32_t {
    keep = 0,
    zero = 1,
    replace = 2,
    incr = 3,
    incr_wrap = 4,
    decr = 5,
    decr_wrap = 6,
    invert = 7,
};

enum class FillMode : std::uint32_t { point = 0, wireframe = 1, solid = 2 };

enum class CullMode : std::uint32_t { none = 0, front = 1, back = 2 };

enum class PrimitiveTopology : std::uint32_t {
    points = 0,
    lines = 1,
    line_strip = 2,
    triangles = 3,
    triangle_strip = 4,
    triangle_fan = 5,
    lines_adjacency = 6,
    line_strip_adjacency = 7,
};

struct BlendEquation {
    BlendFunc source = BlendFunc::one;
    BlendFunc dest = BlendFunc::zero;
    BlendOp op = BlendOp::add;

    bool operator==(const BlendEquation&) const = default;
};

struct BlendDescription {
    BlendEquation color;
    BlendEquation alpha;
    std::uint32_t color_mask = ColorMask::all;
    bool enabled = false;

    bool operator==(const BlendDescription&) const = default;
};

struct StencilFaceDescription {
    StencilOp fail_op = StencilOp::keep;
    StencilOp depth_fail = StencilOp::keep;
    StencilOp depth_pass = StencilOp::keep;
    ComparisonFunc func = ComparisonFunc::always;

    bool operator==(const StencilFaceDescription&) const = default;
};

struct DepthDescription {
    ComparisonFunc func = ComparisonFunc::less;
    bool enabled = false;
    bool write_enabled = true;

    bool operator==(const DepthDescription&) const = default;
};

struct StencilDescription {
    StencilFaceDescription front_face;
    StencilFaceDescription back_face;
    std::uint8_t read_mask = 255;
    std::uint8_t write_mask = 255;
    bool enabled = false;

    bool operator==(const StencilDescription&) const = default;
};

// The script's depth and stencil groups.
struct DepthStencilDescription {
    DepthDescription depth;
    StencilDescription stencil;

    bool operator==(const DepthStencilDescription&) const = default;
};

// Bits of RasterizerDescription::flags.
enum RasterizerFlags : std::uint32_t {
    front_ccw = 1u << 0,
    depth_clip = 1u << 1,
    multisampling = 1u << 2,
    scissors = 1u << 3,
};

struct RasterizerDescription {
    FillMode fill_mode = FillMode::solid;
    CullMode cull_mode = CullMode::none;
    std::int32_t depth_bias = 0;
    float slope_scale = 0.0f;
    std::uint32_t flags = front_ccw | depth_clip | multisampling;

    bool operator==(const RasterizerDescription&) const = default;
};

struct SamplerDescription {
    TextureFilter min_filter = TextureFilter::nearest;
    TextureFilter mag_filter = TextureFilter::nearest;
    std::array<TextureWrap, 3> wrap = {TextureWrap::normal_repeat, TextureWrap::normal_repeat,
                                       TextureWrap::normal_repeat};
    float lod_bias = 0.0f;
    float min_lod = 0.0f;
    float max_lod = std::numeric_limits<float>::max();
    std::uint32_t anisotropy = 1;

    // Level-of-detail fields count as equal when they differ by less than float epsilon.
    bool operator==(const SamplerDescription& other) const;
};

struct DrawStatistics {
    std::uint32_t drawCalls = 0;
    std::uint32_t shaderChanges = 0;
    std::uint32_t blendStateChanges = 0;
    std::uint32_t depthStencilStateChanges = 0;
    std::uint32_t rasterizerStateChanges = 0;
    std::uint32_t samplerStateChanges = 0;
    std::uint32_t vertexStreamChanges = 0;
    std::uint32_t indexBufferChanges = 0;
    std::uint32_t textureChanges = 0;
    std::uint32_t framebufferChanges = 0;
    std::uint32_t verticesDrawn = 0;
    std::uint32_t trianglesDrawn = 0;
    // Spare words for the device queue's timings.
    std::uint32_t spare[4] = {};

    // Adds one draw of count vertices or indices.
    void countDraw(PrimitiveTopology topology, std::uint32_t count);
};

} // namespace F2::renderer::api
