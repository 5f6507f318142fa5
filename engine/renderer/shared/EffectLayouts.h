#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2::renderer::shared {

// One row of a pass's input layout: which shader input a vertex semantic feeds.
struct InputLayoutElement {
    std::string semantic;
    std::int32_t index = 0;
    bool normalized = false;

    bool operator==(const InputLayoutElement&) const = default;
};

// The values of the scripts' constant_types table.
enum class ConstantType : std::int32_t {
    int_ = 0,
    ivec2 = 1,
    ivec3 = 2,
    ivec4 = 3,
    float_ = 4,
    vec2 = 5,
    vec3 = 6,
    vec4 = 7,
    mat2 = 8,
    mat23 = 9,
    mat24 = 10,
    mat3 = 11,
    mat32 = 12,
    mat34 = 13,
    mat4 = 14,
    mat42 = 15,
    mat43 = 16,
    sampler = 17,
};

// Bytes one constant of the type takes in constant registers; 0 for an unknown type.
std::uint32_t constantTypeBytes(std::int32_t type);

struct ConstantBufferLayoutElement {
    std::string name;
    std::int32_t type = 0;
    std::int32_t count = 1;

    bool operator==(const ConstantBufferLayoutElement&) const = default;
};

// Bits of ConstantBufferLayout::bindPoints.
enum ConstantBindPoint : std::int32_t { bindVertex = 1, bindFragment = 2 };

struct ConstantBufferLayout {
    std::string name;
    std::int32_t bindPoints = bindVertex;
    std::vector<ConstantBufferLayoutElement> elements;

    bool operator==(const ConstantBufferLayout&) const = default;
};

} // namespace F2::renderer::shared
