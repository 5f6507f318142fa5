#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/CommandRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace F2::renderer::gpu {
class IGpuDeviceContext;
class IGpuPixelShader;
class IGpuVertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::api {
class IEffectPass;
}

namespace F2::renderer::D3D11 {

class D3D11BlendState;
class D3D11Buffer;
class D3D11DepthStencilState;
class D3D11Device;
class D3D11Framebuffer;
class D3D11ImageBase;
class D3D11RasterizerState;
class D3D11SamplerState;
class D3D11VertexArrayObject;

// What is bound on the device's immediate context. Every binding is compared with the current one first,
// so repeated records cost a pointer comparison and no context call.
class D3D11StateCache : public shared::CommandExecutor {
public:
    static constexpr std::uint32_t kStages = 8;

    // Takes the device's default state objects as current without applying them.
    explicit D3D11StateCache(D3D11Device* device);

    // Record execution.
    void execute(const shared::FramebufferCommand& record) override;
    void execute(const shared::ViewportCommand& record) override;
    void execute(const shared::ClearCommand& record) override;
    void execute(const shared::ScissorCommand& record) override;
    void execute(const shared::BlendStateCommand& record) override;
    void execute(const shared::DepthStencilStateCommand& record) override;
    void execute(const shared::RasterizerStateCommand& record) override;
    void execute(const shared::SamplerStateCommand& record) override;
    void execute(const shared::ShadersCommand& record) override;
    void execute(const shared::VertexStreamCommand& record) override;
    void execute(const shared::TextureCommand& record) override;
    void execute(const shared::IndexBufferCommand& record) override;
    void execute(const shared::ConstantBufferCommand& record) override;
    void execute(const shared::UpdateBufferCommand& record) override;
    void execute(const shared::GenerateMipmapsCommand& record) override;
    void execute(const shared::DrawCommand& record) override;
    void execute(const shared::DrawIndexedCommand& record) override;

    void setFramebuffer(D3D11Framebuffer* framebuffer);
    D3D11Framebuffer* framebuffer() const { return m_framebuffer; }
    void setViewport(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Colour red in the low byte.
    void clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
               bool clearDepthStencil);
    // Rows counted upward from the bottom of the last viewport.
    void setScissor(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top);
    void setBlendState(D3D11BlendState* state);
    void setDepthStencilState(D3D11DepthStencilState* state, std::int32_t frontReference,
                              std::int32_t backReference, bool frontChanged, bool backChanged);
    void setRasterizerState(D3D11RasterizerState* state);
    void setSamplerState(D3D11SamplerState* state, std::uint32_t stage);
    void setShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader);
    void setVertexStream(D3D11VertexArrayObject* stream);
    // Answers whether the stage exists (the image is then bound there).
    bool setTexture(D3D11ImageBase* image, std::uint32_t stage);
    void setIndexBuffer(D3D11Buffer* buffer);
    void generateMipmaps(D3D11ImageBase* image);
    void draw(api::PrimitiveTopology topology, std::uint32_t firstVertex, std::uint32_t vertexCount);
    void drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex, std::uint32_t indexCount);

    // Destroyed objects are forgotten so that a new object at the same address is never taken for a
    // bound one.
    void forgetBuffer(const D3D11Buffer* buffer);
    void forgetStream(const D3D11VertexArrayObject* stream);
    void forgetImage(const D3D11ImageBase* image);
    void forgetShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader);
    void forgetFramebuffer(const D3D11Framebuffer* framebuffer);

    api::DrawStatistics& statistics() { return m_statistics; }
    D3D11BlendState* blendState() const { return m_blend; }
    D3D11DepthStencilState* depthStencilState() const { return m_depthStencil; }
    D3D11RasterizerState* rasterizerState() const { return m_rasterizer; }
    D3D11SamplerState* samplerState(std::uint32_t stage) const { return m_samplers[stage]; }
    D3D11ImageBase* texture(std::uint32_t stage) const { return m_textures[stage]; }
    D3D11Buffer* indexBuffer() const { return m_indexBuffer; }
    D3D11VertexArrayObject* vertexStream() const { return m_stream; }

private:
    gpu::IGpuDeviceContext* context() const;
    void bindImage(D3D11ImageBase* image, std::uint32_t stage);

    D3D11Device* m_device;
    D3D11BlendState* m_blend = nullptr;
    D3D11DepthStencilState* m_depthStencil = nullptr;
    D3D11RasterizerState* m_rasterizer = nullptr;
    std::array<D3D11SamplerState*, kStages> m_samplers{};
    std::array<D3D11ImageBase*, kStages> m_textures{};
    std::vector<D3D11ImageBase*> m_savedImages;
    D3D11Buffer* m_indexBuffer = nullptr;
    D3D11Framebuffer* m_framebuffer = nullptr;
    gpu::IGpuVertexShader* m_vertexShader = nullptr;
    gpu::IGpuPixelShader* m_pixelShader = nullptr;
    D3D11VertexArrayObject* m_stream = nullptr;
    gpu::Rect m_scissor{0, 0, 0, 0};
    gpu::Rect m_viewport{-1, -1, 0, 0};
    api::DrawStatistics m_statistics;
};

} // namespace F2::renderer::D3D11
