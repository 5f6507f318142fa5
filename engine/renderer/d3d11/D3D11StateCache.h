#pragma once

#include "engine/renderer/d3d11/D3D11Backend.h"
#include "engine/renderer/shared/StateCacheCore.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpuDeviceContext;
}

namespace F2::renderer::D3D11 {

class D3D11VertexLayout;

// What is bound on the device's immediate context. Every binding is compared with the current one first,
// so repeated records cost a pointer comparison and no context call.
class D3D11StateCache : public shared::StateCacheCore<D3D11Backend> {
public:
    using StateCacheCore::StateCacheCore;

    using StateCacheCore::execute;
    void execute(const shared::ConstantBufferCommand& record) override;

    // Colour red in the low byte. Nothing without a framebuffer.
    void clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
               bool clearDepthStencil);

private:
    friend StateCacheCore;

    gpu::IGpuDeviceContext* context() const;
    bool bindFramebuffer(D3D11Framebuffer* framebuffer);
    void applyViewport(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void applyScissor(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    bool applyBlendState(D3D11BlendState* state);
    void setStencilReferences(D3D11DepthStencilState* state, std::int32_t frontReference,
                              std::int32_t backReference, bool frontChanged, bool backChanged);
    bool applyDepthStencilState(D3D11DepthStencilState* state);
    bool applyRasterizerState(D3D11RasterizerState* state);
    bool applySamplerState(D3D11SamplerState* state, std::uint32_t stage);
    bool applyShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader);
    void unbindShaders();
    bool bindVertexBuffer(std::uint32_t slot, api::IBuffer* buffer, std::uint32_t stride);
    void applyLayout(const D3D11VertexLayout* layout);
    bool applyTexture(D3D11ImageBase* image, std::uint32_t stage);
    bool applyIndexBuffer(D3D11Buffer* buffer);
    bool drawPrimitives(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                        std::uint32_t vertexCount);
    bool drawIndexedPrimitives(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                               std::uint32_t indexCount);
};

} // namespace F2::renderer::D3D11

extern template class F2::renderer::shared::StateCacheCore<F2::renderer::D3D11::D3D11Backend>;
