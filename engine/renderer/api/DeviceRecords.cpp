#include "engine/renderer/api/DeviceRecords.h"

namespace F2::renderer::api {

namespace {
constexpr std::array<std::string_view, DeviceFeatures::kCount> kFeatureNames = {
    "AnisotropicFiltering",
    "Multisampling",
    "MRT",
    "FullTextureNPOTSupport",
    "DepthTexture",
    "SharedDepthStencil",
    "DiscardFramebuffer",
    "ShaderDerivatives",
    "FloatTextures",
    "HalfFloatTextures",
    "HalfFloatVertex",
    "SubTexImageBroken",
    "SubBufferDataBroken",
    "ExplicitInternalFormat",
    "MultisampledFramebuffer",
    "TextureLODs",
    "Texture3D",
    "SeparateBlendState",
    "TwoSidedStencil",
    "DepthClipControl",
    "PixelBufferObject",
    "UVLeftBottom",
};
} // namespace

bool DeviceFeatures::flag(std::size_t index) const {
    const bool flags[kCount] = {AnisotropicFiltering,
                                Multisampling,
                                MRT,
                                FullTextureNPOTSupport,
                                DepthTexture,
                                SharedDepthStencil,
                                DiscardFramebuffer,
                                ShaderDerivatives,
                                FloatTextures,
                                HalfFloatTextures,
                                HalfFloatVertex,
                                SubTexImageBroken,
                                SubBufferDataBroken,
                                ExplicitInternalFormat,
                                MultisampledFramebuffer,
                                TextureLODs,
                                Texture3D,
                                SeparateBlendState,
                                TwoSidedStencil,
                                DepthClipControl,
                                PixelBufferObject,
                                UVLeftBottom};
    return index < kCount && flags[index];
}

std::string_view DeviceFeatures::flagName(std::size_t index) {
    return index < kCount ? kFeatureNames[index] : std::string_view{};
}

std::array<std::int32_t, DeviceCapabilities::kCount> DeviceCapabilities::values() const {
    return {maxAnisotropy, reserved1, maxTextureSize, reserved3,      reserved4,
            reserved5,     reserved6, reserved7,      maxVertexIndex, maxRenderTargets};
}

} // namespace F2::renderer::api
