#pragma once

#include "engine/renderer/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

// The scene both quad benchmarks draw: the plain OpenGL program and the whole
// device stack put the same quads, texture and blend on the same target.
namespace F2::renderer::gpu::bench {

inline constexpr std::uint32_t kTargetWidth = 1920;
inline constexpr std::uint32_t kTargetHeight = 1080;
inline constexpr std::uint32_t kQuadCount = 10000;
inline constexpr std::uint32_t kTextureSize = 64;

// A quad in target pixels (top-down) with its colour; it samples the whole texture.
struct SceneQuad {
    float left, top, right, bottom;
    std::uint8_t rgba[4];
};

// Deterministic: the same quads in every run and in both programs.
inline std::vector<SceneQuad> makeSceneQuads() {
    std::vector<SceneQuad> quads;
    quads.reserve(kQuadCount);
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (std::uint32_t i = 0; i < kQuadCount; ++i) {
        const float size = 8.0f + float(next() % 57);
        const float x = float(next() % (kTargetWidth - 64));
        const float y = float(next() % (kTargetHeight - 64));
        const std::uint32_t c = next();
        quads.push_back({x,
                         y,
                         x + size,
                         y + size,
                         {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16),
                          std::uint8_t(96 + (c >> 24) % 160)}});
    }
    return quads;
}

// RGBA8, rows top-down: a soft disc, opaque in the middle and clear at the rim.
inline std::vector<std::uint8_t> makeSceneTexture() {
    std::vector<std::uint8_t> pixels(kTextureSize * kTextureSize * 4);
    const float centre = (kTextureSize - 1) / 2.0f;
    for (std::uint32_t y = 0; y < kTextureSize; ++y)
        for (std::uint32_t x = 0; x < kTextureSize; ++x) {
            const float dx = (x - centre) / centre, dy = (y - centre) / centre;
            const float d = dx * dx + dy * dy;
            std::uint8_t* p = &pixels[(y * kTextureSize + x) * 4];
            p[0] = 255;
            p[1] = std::uint8_t(255 * x / kTextureSize);
            p[2] = std::uint8_t(255 * y / kTextureSize);
            p[3] = d >= 1.0f ? 0 : std::uint8_t(255 * (1.0f - d));
        }
    return pixels;
}

// Straight alpha over the target.
inline RenderTargetBlendDesc sceneBlend() {
    return {true,       Blend::SRC_ALPHA,     Blend::INV_SRC_ALPHA, BlendOp::ADD,
            Blend::ONE, Blend::INV_SRC_ALPHA, BlendOp::ADD};
}

inline constexpr float kSceneClear[4] = {0.1f, 0.1f, 0.12f, 1.0f};

inline float toNdcX(float px) {
    return 2.0f * px / kTargetWidth - 1.0f;
}
inline float toNdcY(float py) {
    return 1.0f - 2.0f * py / kTargetHeight;
}

// One vertex of a scene quad: position in normalised device coordinates, texture
// coordinates and the quad's colour.
struct SceneVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
};

// Four vertices a quad: top left, top right, bottom left, bottom right.
inline std::vector<SceneVertex> makeSceneVertices() {
    std::vector<SceneVertex> vertices;
    vertices.reserve(kQuadCount * 4);
    for (const SceneQuad& q : makeSceneQuads()) {
        const auto c = q.rgba;
        vertices.push_back({toNdcX(q.left), toNdcY(q.top), 0, 0, {c[0], c[1], c[2], c[3]}});
        vertices.push_back({toNdcX(q.right), toNdcY(q.top), 1, 0, {c[0], c[1], c[2], c[3]}});
        vertices.push_back({toNdcX(q.left), toNdcY(q.bottom), 0, 1, {c[0], c[1], c[2], c[3]}});
        vertices.push_back({toNdcX(q.right), toNdcY(q.bottom), 1, 1, {c[0], c[1], c[2], c[3]}});
    }
    return vertices;
}

// Two triangles a quad over the vertices above.
inline std::vector<std::uint16_t> makeSceneIndices() {
    std::vector<std::uint16_t> indices;
    indices.reserve(kQuadCount * 6);
    for (std::uint32_t q = 0; q < kQuadCount; ++q)
        for (std::uint16_t i : {0, 1, 2, 1, 3, 2})
            indices.push_back(static_cast<std::uint16_t>(q * 4 + i));
    return indices;
}

// The textured, tinted fragment both programs run.
inline constexpr const char* kSceneFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_texcoord;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_texcoord) * v_color; }
)";

} // namespace F2::renderer::gpu::bench
