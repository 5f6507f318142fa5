#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/CommandRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace F2::renderer::gpu {
class IGpu9Device;
class IGpu9PixelShader;
class IGpu9VertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

class D3D9BlendState;
class D3D9Buffer;
class D3D9DepthStencilState;
class D3D9Device;
class D3D9Framebuffer;
class D3D9ImageBase;
class D3D9RasterizerState;
class D3D9SamplerState;
class D3D9VertexArrayObject;

// Executes records on the Direct3D 9 device and skips calls that would not change what is bound: every
// binding is compared with the current one first. A failed device call is logged, the binding it was for is
// not remembered, and execution goes on.
class D3D9StateCache : public shared::CommandExecutor {
public:
    static constexpr std::uint32_t kStages = 8;

    // Takes the device's default state objects as current without applying them.
    explicit D3D9StateCache(D3D9Device* device);

    void execute(const shared::BeginSceneCommand& record) override;
    void execute(const shared::EndSceneCommand& record) override;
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

    void setFramebuffer(D3D9Framebuffer* framebuffer);
    D3D9Framebuffer* framebuffer() const { return m_framebuffer; }
    void setViewport(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Colour red in the low byte.
    void clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
               bool clearDepthStencil);
    // Rows counted upward from the bottom of the last viewport.
    void setScissor(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top);
    void setBlendState(D3D9BlendState* state);
    void setDepthStencilState(D3D9DepthStencilState* state, std::int32_t frontReference,
                              std::int32_t backReference, bool frontChanged, bool backChanged);
    void setRasterizerState(D3D9RasterizerState* state);
    void setSamplerState(D3D9SamplerState* state, std::uint32_t stage);
    // False when the device refused a shader.
    bool setShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader);
    void setVertexStream(D3D9VertexArrayObject* stream);
    void setTexture(D3D9ImageBase* image, std::uint32_t stage);
    void setIndexBuffer(D3D9Buffer* buffer);
    void generateMipmaps(D3D9ImageBase* image);
    void draw(api::PrimitiveTopology topology, std::uint32_t firstVertex, std::uint32_t vertexCount);
    void drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex, std::uint32_t indexCount);

    // Destroyed objects are forgotten so that a new object at the same address is never taken for a bound
    // one.
    void forgetBuffer(const D3D9Buffer* buffer);
    void forgetStream(const D3D9VertexArrayObject* stream);
    void forgetImage(const D3D9ImageBase* image);
    void forgetShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader);
    void forgetFramebuffer(const D3D9Framebuffer* framebuffer);

    api::DrawStatistics& statistics() { return m_statistics; }
    D3D9BlendState* blendState() const { return m_blend; }
    D3D9DepthStencilState* depthStencilState() const { return m_depthStencil; }
    D3D9RasterizerState* rasterizerState() const { return m_rasterizer; }
    D3D9SamplerState* samplerState(std::uint32_t stage) const { return m_samplers[stage]; }
    D3D9ImageBase* texture(std::uint32_t stage) const { return m_textures[stage]; }
    D3D9Buffer* indexBuffer() const { return m_indexBuffer; }
    D3D9VertexArrayObject* vertexStream() const { return m_stream; }

private:
    gpu::IGpu9Device* device() const;
    bool bindTexture(D3D9ImageBase* image, std::uint32_t stage);

    D3D9Device* m_device;
    D3D9BlendState* m_blend = nullptr;
    D3D9DepthStencilState* m_depthStencil = nullptr;
    D3D9RasterizerState* m_rasterizer = nullptr;
    std::array<D3D9SamplerState*, kStages> m_samplers{};
    std::array<D3D9ImageBase*, kStages> m_textures{};
    std::vector<D3D9ImageBase*> m_savedImages;
    D3D9Buffer* m_indexBuffer = nullptr;
    D3D9Framebuffer* m_framebuffer = nullptr;
    gpu::IGpu9VertexShader* m_vertexShader = nullptr;
    gpu::IGpu9PixelShader* m_pixelShader = nullptr;
    D3D9VertexArrayObject* m_stream = nullptr;
    std::array<std::int32_t, 4> m_scissor{0, 0, 0, 0};    // left, bottom, right, top as recorded
    std::array<std::int32_t, 4> m_viewport{-1, -1, 0, 0}; // left, top, right, bottom
    api::DrawStatistics m_statistics;
};

} // namespace F2::renderer::D3D9
