#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/IGpuResources.h"

namespace F2::renderer::gpu {

// The immediate context: binds state and draws. Calls report nothing except
// map; a bad argument is ignored (and logged by the GL engine).
class IGpuDeviceContext : public IGpuUnknown {
public:
    virtual void iaSetInputLayout(IGpuInputLayout* layout) = 0;
    virtual void iaSetVertexBuffers(std::uint32_t startSlot, std::uint32_t count, IGpuBuffer* const* buffers,
                                    const std::uint32_t* strides, const std::uint32_t* offsets) = 0;
    virtual void iaSetIndexBuffer(IGpuBuffer* buffer, Format format, std::uint32_t offset) = 0;
    virtual void iaSetPrimitiveTopology(PrimitiveTopology topology) = 0;

    virtual void vsSetShader(IGpuVertexShader* shader) = 0;
    virtual void vsSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                                      IGpuBuffer* const* buffers) = 0;
    virtual void psSetShader(IGpuPixelShader* shader) = 0;
    virtual void psSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                                      IGpuBuffer* const* buffers) = 0;
    virtual void psSetShaderResources(std::uint32_t startSlot, std::uint32_t count,
                                      IGpuShaderResourceView* const* views) = 0;
    virtual void psSetSamplers(std::uint32_t startSlot, std::uint32_t count,
                               IGpuSamplerState* const* samplers) = 0;

    virtual void rsSetState(IGpuRasterizerState* state) = 0;
    virtual void rsSetViewports(std::uint32_t count, const Viewport* viewports) = 0;
    virtual void rsSetScissorRects(std::uint32_t count, const Rect* rects) = 0;

    virtual void omSetRenderTargets(std::uint32_t count, IGpuRenderTargetView* const* views,
                                    IGpuDepthStencilView* depthStencil) = 0;
    // blendFactor may be null (1, 1, 1, 1).
    virtual void omSetBlendState(IGpuBlendState* state, const float blendFactor[4],
                                 std::uint32_t sampleMask) = 0;
    virtual void omSetDepthStencilState(IGpuDepthStencilState* state, std::uint32_t stencilRef) = 0;

    virtual void draw(std::uint32_t vertexCount, std::uint32_t startVertex) = 0;
    virtual void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) = 0;

    virtual void clearRenderTargetView(IGpuRenderTargetView* view, const float rgba[4]) = 0;
    virtual void clearDepthStencilView(IGpuDepthStencilView* view, std::uint32_t clearFlags, float depth,
                                       std::uint8_t stencil) = 0;

    virtual GpuStatus map(IGpuResource* resource, std::uint32_t subresource, MapType type,
                          std::uint32_t flags, MappedSubresource* mapped) = 0;
    virtual void unmap(IGpuResource* resource, std::uint32_t subresource) = 0;
    // box null: the whole subresource.
    virtual void updateSubresource(IGpuResource* dst, std::uint32_t dstSubresource, const Box* box,
                                   const void* data, std::uint32_t rowPitch, std::uint32_t depthPitch) = 0;
    virtual void copyResource(IGpuResource* dst, IGpuResource* src) = 0;
    virtual void resolveSubresource(IGpuResource* dst, std::uint32_t dstSubresource, IGpuResource* src,
                                    std::uint32_t srcSubresource, Format format) = 0;
    virtual void generateMips(IGpuShaderResourceView* view) = 0;
    virtual void flush() = 0;
};

} // namespace F2::renderer::gpu
