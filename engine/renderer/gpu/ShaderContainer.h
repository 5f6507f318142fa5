#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace F2::renderer::gpu {

enum class ShaderStage : std::uint8_t { vertex = 0, pixel = 1 };

enum class ShaderBindingKind : std::uint8_t {
    // A vertex input: name is the semantic ("POSITION", "COLOR", "TEXCOORD"),
    // semanticIndex its index, slot the GLSL `layout(location = slot) in`.
    attribute = 0,
    // A std140 uniform block: name is the GLSL block name, slot the constant
    // buffer slot of the stage.
    uniformBlock = 1,
    // A sampler uniform: name is the GLSL uniform, slot the texture and
    // sampler slot of the stage.
    sampler = 2,
};

struct ShaderBinding {
    ShaderBindingKind kind = ShaderBindingKind::attribute;
    std::string name;
    std::uint8_t semanticIndex = 0;
    std::uint16_t slot = 0;

    bool operator==(const ShaderBinding&) const = default;
};

// Our "compiled shader" file: what the device's createVertexShader and
// createPixelShader take. Layout, all numbers little-endian:
//   "ZRSH"                magic
//   u16 version           1
//   u8  stage             0 vertex, 1 pixel
//   u8  reserved          0
//   u32 binding count
//   per binding: u8 kind, u8 semantic index, u16 slot, u16 name length, name bytes
//   u32 GLSL length, GLSL text (GLSL 3.30 core, "#version 330 core" first)
struct ShaderContainer {
    static constexpr char kMagic[4] = {'Z', 'R', 'S', 'H'};
    static constexpr std::uint16_t kVersion = 1;

    ShaderStage stage = ShaderStage::vertex;
    std::vector<ShaderBinding> bindings;
    std::string glsl;

    std::vector<std::uint8_t> serialize() const;
    // Null for anything that is not a whole, well-formed container.
    static std::optional<ShaderContainer> parse(const void* data, std::size_t size);

    // The location of a vertex input, or -1.
    int attributeLocation(const std::string& semantic, std::uint32_t semanticIndex) const;

    bool operator==(const ShaderContainer&) const = default;
};

} // namespace F2::renderer::gpu
