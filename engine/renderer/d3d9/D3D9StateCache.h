#pragma once

#include "engine/renderer/d3d9/D3D9Backend.h"
#include "engine/renderer/shared/StateCacheCore.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpu9Device;
}

namespace F2::renderer::D3D9 {

class D3D9VertexLayout;

// Executes records on the Direct3D 9 device and skips calls that would not change what is bound: every
// binding is compared with the current one first. A failed device call is logged, the binding it was for is
// not remembered, and execution goes on.
class D3D9StateCache : public shared::StateCacheCore<D3D9Backend> {
public:
    using StateCacheCore::StateCacheCore;

    using StateCacheCore::execute;
    void execute(const shared::BeginSceneCommand& record) override;
    void execute(const shared::EndSceneCommand& record) override;
    void execute(const shared::ConstantBufferCommand& record) override;

    // Colour red in the low byte. Clears whatever the device has bound, framebuffer set or not.
    void clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
               bool clearDepthStencil);

private:
    friend StateCacheCore;

    gpu::IGpu9Device* device() const;
    bool bindFramebuffer(D3D9Framebuffer* framebuffer);
    void applyViewport(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void applyScissor(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    bool applyBlendState(D3D9BlendState* state);
    void setStencilReferences(D3D9DepthStencilState* state, std::int32_t frontReference,
                              std::int32_t backReference, bool frontChanged, bool backChanged);
    bool applyDepthStencilState(D3D9DepthStencilState* state);
    bool applyRasterizerState(D3D9RasterizerState* state);
    bool applySamplerState(D3D9SamplerState* state, std::uint32_t stage);
    bool applyShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader);
    void unbindShaders();
    bool bindVertexBuffer(std::uint32_t slot, api::IBuffer* buffer, std::uint32_t stride);
    void applyLayout(const D3D9VertexLayout* layout);
    bool applyTexture(D3D9ImageBase* image, std::uint32_t stage);
    bool applyIndexBuffer(D3D9Buffer* buffer);
    bool drawPrimitives(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                        std::uint32_t vertexCount);
    bool drawIndexedPrimitives(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                               std::uint32_t indexCount);
};

} // namespace F2::renderer::D3D9

extern template class F2::renderer::shared::StateCacheCore<F2::renderer::D3D9::D3D9Backend>;
