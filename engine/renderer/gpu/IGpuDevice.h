#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/IGpuResources.h"

#include <cstddef>

namespace F2::renderer::gpu {

class IGpuDeviceContext;
class IGpuDxgiDevice;

// Creates resources and answers capability queries. Every create call
// returns its object with one reference in *out (null on failure).
class IGpuDevice : public IGpuUnknown {
public:
    // initialData: one entry per mip level, or null.
    virtual GpuStatus createTexture2D(const Texture2DDesc* desc, const SubresourceData* initialData,
                                      IGpuTexture2D** out) = 0;
    virtual GpuStatus createBuffer(const BufferDesc* desc, const SubresourceData* initialData,
                                   IGpuBuffer** out) = 0;
    // desc null: a view of the whole resource in its own format.
    virtual GpuStatus createShaderResourceView(IGpuResource* resource, const ShaderResourceViewDesc* desc,
                                               IGpuShaderResourceView** out) = 0;
    virtual GpuStatus createRenderTargetView(IGpuResource* resource, const RenderTargetViewDesc* desc,
                                             IGpuRenderTargetView** out) = 0;
    virtual GpuStatus createDepthStencilView(IGpuResource* resource, const DepthStencilViewDesc* desc,
                                             IGpuDepthStencilView** out) = 0;

    virtual GpuStatus createBlendState(const BlendDesc* desc, IGpuBlendState** out) = 0;
    virtual GpuStatus createDepthStencilState(const DepthStencilDesc* desc, IGpuDepthStencilState** out) = 0;
    virtual GpuStatus createRasterizerState(const RasterizerDesc* desc, IGpuRasterizerState** out) = 0;
    virtual GpuStatus createSamplerState(const SamplerDesc* desc, IGpuSamplerState** out) = 0;

    // bytecode: a compiled shader container (ShaderContainer.h).
    virtual GpuStatus createVertexShader(const void* bytecode, std::size_t size, IGpuVertexShader** out) = 0;
    virtual GpuStatus createPixelShader(const void* bytecode, std::size_t size, IGpuPixelShader** out) = 0;
    // bytecode: the vertex shader's container, whose semantic table places the elements.
    virtual GpuStatus createInputLayout(const InputElementDesc* elements, std::uint32_t count,
                                        const void* bytecode, std::size_t size, IGpuInputLayout** out) = 0;

    virtual GpuStatus checkFormatSupport(Format format, std::uint32_t* support) = 0;
    virtual GpuStatus checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                                    std::uint32_t* qualityLevels) = 0;
    virtual FeatureLevel featureLevel() const = 0;
    // ok while the device works; deviceRemoved, deviceReset or deviceHung after a loss.
    virtual GpuStatus deviceRemovedReason() = 0;
    // Adds a reference.
    virtual void getImmediateContext(IGpuDeviceContext** out) = 0;
    // The device's presentation side (adapter, factory).
    virtual GpuStatus queryDxgiDevice(IGpuDxgiDevice** out) = 0;
};

} // namespace F2::renderer::gpu
