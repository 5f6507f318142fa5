#pragma once

#include "engine/renderer/api/PixelFormat.h"

#include <cstdint>
#include <string>

namespace F2::renderer::api {

class IImage;

enum class ResourceUsage : std::uint32_t { Default = 0, Dynamic = 1, Stream = 2, Immutable = 3 };

// Bits of the cpuAccess fields.
enum CpuAccess : std::uint32_t { Read = 1u << 0, Write = 1u << 1 };

enum class TextureKind : std::uint32_t {
    Unspecified = 0, // behaves as Texture
    Texture = 1,
    TextureAlt = 2, // behaves as Texture
    RenderTarget = 3,
    MultisampledRenderTarget = 4,
    DepthStencil = 5,
    MultisampledDepthStencil = 6,
};

enum class BufferType : std::uint32_t { Vertex = 0, Index = 1, Constant = 2 };

enum class MapMode : std::uint32_t { Read = 0, Write = 1, ReadWrite = 2, WriteDiscard = 3 };

// Resource type codes answered by IResource::getResourceType.
enum ResourceType : std::uint32_t { ResourceTypeOther = 0, ResourceTypeBuffer = 1, ResourceTypeImage = 3 };

struct TextureDescription {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1;
    std::uint32_t layers = 1;
    TextureKind kind = TextureKind::Texture;
    PixelFormat format = PixelFormat::RGBA8;
    ResourceUsage usage = ResourceUsage::Default;
    std::uint32_t cpuAccess = 0;
    const void* initialData = nullptr;
    std::uint32_t rowPitch = 0;
    bool managed = false;
};

struct BufferDescription {
    std::uint32_t size = 0;
    ResourceUsage usage = ResourceUsage::Default;
    std::uint32_t cpuAccess = 0;
    BufferType type = BufferType::Vertex;
    const void* initialData = nullptr;
};

struct FramebufferDescription {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    IImage* const* attachmentsBegin = nullptr;
    IImage* const* attachmentsEnd = nullptr;
};

enum class VertexComponentType : std::uint32_t {
    UInt8 = 1,
    Int16 = 2,
    Int16Normalized = 3, // accepted only with normalized set; converted as Int16
    Float32 = 11,
};

struct VertexLayoutElement {
    std::string semantic;
    VertexComponentType componentType = VertexComponentType::Float32;
    std::uint32_t componentCount = 0;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    std::uint32_t slot = 0;
    bool normalized = false;
    bool enabled = true;
};

// Effective level count: min(max(mipLevels, 1), floor(log2(max(width, height))) + 1).
std::uint32_t textureLevelCount(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels);
inline std::uint32_t levelExtent(std::uint32_t size, std::uint32_t level) {
    const std::uint32_t extent = level < 32 ? size >> level : 0;
    return extent ? extent : 1;
}
// Bytes of one level: height x rowPitch when a pitch is given, else the format's size rule.
std::uint64_t textureLevelSize(const TextureDescription& desc, std::uint32_t level);
// Sum over the description's mipLevels (already the effective count).
std::uint64_t textureByteSize(const TextureDescription& desc);

} // namespace F2::renderer::api
