#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/api/PixelFormat.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace F2::renderer::api {

struct DeviceFeatures {
    bool AnisotropicFiltering = false;
    bool Multisampling = false;
    bool MRT = false;
    bool FullTextureNPOTSupport = false;
    bool DepthTexture = false;
    bool SharedDepthStencil = false;
    bool DiscardFramebuffer = false;
    bool ShaderDerivatives = false;
    bool FloatTextures = false;
    bool HalfFloatTextures = false;
    bool HalfFloatVertex = false;
    bool SubTexImageBroken = true;
    bool SubBufferDataBroken = true;
    bool ExplicitInternalFormat = false;
    bool MultisampledFramebuffer = false;
    bool TextureLODs = false;
    bool Texture3D = false;
    bool SeparateBlendState = false;
    bool TwoSidedStencil = false;
    bool DepthClipControl = false;
    bool PixelBufferObject = false;
    bool UVLeftBottom = false;

    static constexpr std::size_t kCount = 22;
    // Flag by index 0..21, in field order.
    bool flag(std::size_t index) const;
    static std::string_view flagName(std::size_t index);
};

struct DeviceCapabilities {
    std::int32_t maxAnisotropy = 0;
    std::int32_t reserved1 = 0;
    std::int32_t maxTextureSize = 0;
    std::int32_t reserved3 = 0;
    std::int32_t reserved4 = 0;
    std::int32_t reserved5 = 0;
    std::int32_t reserved6 = 0;
    std::int32_t reserved7 = 0;
    std::int32_t maxVertexIndex = 0;
    std::int32_t maxRenderTargets = 0;

    static constexpr std::size_t kCount = 10;
    std::array<std::int32_t, kCount> values() const;
};

struct DeviceStatistics {
    std::uint32_t textureCount = 0;
    std::uint32_t bufferCount = 0;
    std::uint32_t resourceBytes = 0;
    std::uint32_t textureMemoryBytes = 0;
    std::uint32_t blendStateCount = 0;
    std::uint32_t depthStencilStateCount = 0;
    std::uint32_t rasterizerStateCount = 0;
    std::uint32_t samplerStateCount = 0;
};

struct FrameStatistics {
    DrawStatistics draw;          // the twelve counters and their spare words
    std::int64_t executeTime = 0; // nanoseconds in IDeviceQueue::execute since the previous present
    std::int64_t presentTime = 0; // nanoseconds in the swap chain's present
};

struct PixelData {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format = PixelFormat::None;
    std::vector<std::uint8_t> pixels;
};

struct SwapChainSettings {
    std::uint32_t bufferCount = 2;
    std::int32_t swapInterval = 0;
    PixelFormat colorFormat = PixelFormat::RGBA8;
    PixelFormat depthStencilFormat = PixelFormat::None;
    std::uint32_t depthBuffer = 0;
    std::uint32_t samples = 1;
    bool fullscreen = false;
};

} // namespace F2::renderer::api
