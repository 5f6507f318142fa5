#pragma once

// Internal to the Direct3D 9 side of the GPU layer: the device (Gpu9Device.cpp).

#include "engine/renderer/gpu/Gpu9Objects.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"

#include <array>
#include <map>
#include <vector>

namespace F2::renderer::gpu::gpu9 {

inline std::uint32_t rs(RenderState9 state) {
    return static_cast<std::uint32_t>(state);
}

class Device final : public Object<IGpu9Device>, private DeviceCore::Keeper {
public:
    static constexpr std::uint32_t kStreams = 16;
    static constexpr std::uint32_t kTargets = 4;

    Device(CorePtr core, WindowHandle window, DeviceType9 type);
    // The application's last release drops every binding and the back buffers; the device itself goes
    // with the last of its objects.
    std::uint32_t release() override;
    // Register files, swap chain and default state.
    GpuStatus init(PresentParameters9* parameters);

    GpuStatus getDeviceCaps(DeviceCaps9* caps) override;
    GpuStatus present(WindowHandle window) override;
    GpuStatus testCooperativeLevel() override;
    GpuStatus reset(PresentParameters9* parameters) override;
    GpuStatus createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                            std::uint32_t usage, Format9 format, Pool9 pool, IGpu9Texture** out) override;
    GpuStatus createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool9 pool,
                                 IGpu9VertexBuffer** out) override;
    GpuStatus createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format9 format, Pool9 pool,
                                IGpu9IndexBuffer** out) override;
    GpuStatus createVertexDeclaration(const VertexElement9* elements, IGpu9VertexDeclaration** out) override;
    GpuStatus createRenderTarget(std::uint32_t width, std::uint32_t height, Format9 format,
                                 MultiSample9 multiSample, std::uint32_t quality, bool lockable,
                                 IGpu9Surface** out) override;
    GpuStatus createOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format9 format,
                                          Pool9 pool, IGpu9Surface** out) override;
    GpuStatus createVertexShader(const void* code, std::size_t size, IGpu9VertexShader** out) override;
    GpuStatus createPixelShader(const void* code, std::size_t size, IGpu9PixelShader** out) override;
    GpuStatus getRenderTarget(std::uint32_t index, IGpu9Surface** out) override;
    GpuStatus getDepthStencilSurface(IGpu9Surface** out) override;
    GpuStatus getRenderTargetData(IGpu9Surface* renderTarget, IGpu9Surface* destination) override;
    GpuStatus stretchRect(IGpu9Surface* source, const Rect* sourceRect, IGpu9Surface* destination,
                          const Rect* destinationRect, TextureFilter9 filter) override;
    GpuStatus beginScene() override;
    GpuStatus endScene() override;
    GpuStatus setRenderTarget(std::uint32_t index, IGpu9Surface* surface) override;
    GpuStatus setDepthStencilSurface(IGpu9Surface* surface) override;
    GpuStatus setViewport(const Viewport9* viewport) override;
    GpuStatus setScissorRect(const Rect* rect) override;
    GpuStatus clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                    std::uint32_t stencil) override;
    GpuStatus setRenderState(RenderState9 state, std::uint32_t value) override;
    GpuStatus setSamplerState(std::uint32_t sampler, SamplerState9 type, std::uint32_t value) override;
    GpuStatus setTexture(std::uint32_t stage, IGpu9Texture* texture) override;
    GpuStatus setStreamSource(std::uint32_t stream, IGpu9VertexBuffer* buffer, std::uint32_t offset,
                              std::uint32_t stride) override;
    GpuStatus setIndices(IGpu9IndexBuffer* buffer) override;
    GpuStatus setVertexDeclaration(IGpu9VertexDeclaration* declaration) override;
    GpuStatus setVertexShader(IGpu9VertexShader* shader) override;
    GpuStatus setPixelShader(IGpu9PixelShader* shader) override;
    GpuStatus setVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
    GpuStatus setPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
    GpuStatus drawPrimitive(PrimitiveType9 type, std::uint32_t startVertex,
                            std::uint32_t primitiveCount) override;
    GpuStatus drawIndexedPrimitive(PrimitiveType9 type, std::int32_t baseVertex, std::uint32_t minIndex,
                                   std::uint32_t vertexCount, std::uint32_t startIndex,
                                   std::uint32_t primitiveCount) override;

private:
    struct Stream {
        GpuRef<VertexBuffer> buffer;
        std::uint32_t offset = 0;
        std::uint32_t stride = 0;
    };
    // Registers [from, to) changed since the last upload.
    struct Range {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        bool empty() const { return to <= from; }
    };

    ~Device() override;
    void keep() override { ++m_objects; }
    void letGo() override;

    GpuStatus makeSwapChain(PresentParameters9* parameters);
    void resetState();
    void markAllDirty();
    // Drops every binding (the application's objects stay as they are).
    void unbindAll();
    void unbindBelow();
    template <typename B>
    GpuStatus createBuffer(std::string_view call, std::string_view kind, std::uint32_t length, Pool9 pool,
                           std::uint32_t bind, B** out);
    template <typename S, typename Below>
    GpuStatus createShader(std::string_view call, std::string_view kind, const void* code, std::size_t size,
                           S** out);
    GpuStatus setConstants(std::string_view call, std::vector<float>& file, Range& dirty, std::uint32_t start,
                           const float* data, std::uint32_t count);
    void clearArea(const Rect& area, const float rgba[4]);
    void applyTargets();
    // Applies what changed since the last draw; false when the input cannot be fed to the shader.
    bool prepareDraw();
    IGpuBlendState* blendState();
    IGpuDepthStencilState* depthStencilState();
    IGpuRasterizerState* rasterizerState();
    IGpuSamplerState* samplerState(std::uint32_t stage);
    template <std::size_t N, typename State, typename Desc, typename Make>
    State* cachedState(std::map<std::array<std::uint32_t, N>, GpuRef<State>>& cache,
                       const std::array<std::uint32_t, N>& key, const Desc& desc, Make make);

    WindowHandle m_window;
    DeviceType9 m_type;
    PresentParameters9 m_parameters;
    GpuRef<IGpuSwapChain> m_swapChain;
    GpuRef<Surface> m_backBuffer;
    GpuRef<Surface> m_autoDepth;
    bool m_lost = false;
    bool m_inScene = false;
    std::uint32_t m_objects = 0;

    std::array<std::uint32_t, kRenderStateCount9> m_renderStates{};
    std::array<std::array<std::uint32_t, kSamplerStateCount9>, kSamplerStages9> m_samplerStates{};
    std::array<GpuRef<Texture>, kSamplerStages9> m_textures;
    std::array<Stream, kStreams> m_streams;
    GpuRef<IndexBuffer> m_indices;
    GpuRef<Declaration> m_declaration;
    GpuRef<VertexShader> m_vertexShader;
    GpuRef<PixelShader> m_pixelShader;
    std::array<GpuRef<Surface>, kTargets> m_targets;
    GpuRef<Surface> m_depth;
    Viewport9 m_viewport;
    Rect m_scissor;
    std::vector<float> m_vsRegisters;
    std::vector<float> m_psRegisters;
    Range m_vsDirty;
    Range m_psDirty;
    GpuRef<IGpuBuffer> m_vsRegisterBuffer;
    GpuRef<IGpuBuffer> m_psRegisterBuffer;

    bool m_targetsDirty = true;
    bool m_viewportDirty = true;
    bool m_scissorDirty = true;
    bool m_blendDirty = true;
    bool m_depthDirty = true;
    bool m_rasterDirty = true;
    bool m_shadersDirty = true;
    bool m_layoutDirty = true;
    bool m_indicesDirty = true;
    bool m_registersBound = false;
    std::uint32_t m_samplersDirty = ~0u;
    std::uint32_t m_texturesDirty = ~0u;
    std::uint32_t m_streamsDirty = ~0u;

    std::map<std::array<std::uint32_t, 8>, GpuRef<IGpuBlendState>> m_blendCache;
    std::map<std::array<std::uint32_t, 14>, GpuRef<IGpuDepthStencilState>> m_depthStencilCache;
    std::map<std::array<std::uint32_t, 3>, GpuRef<IGpuRasterizerState>> m_rasterizerCache;
    std::map<std::array<std::uint32_t, 8>, GpuRef<IGpuSamplerState>> m_samplerCache;

    GpuRef<IGpuVertexShader> m_clearVertexShader;
    GpuRef<IGpuPixelShader> m_clearPixelShader;
    GpuRef<IGpuBuffer> m_clearColor;
    GpuRef<IGpuBlendState> m_clearBlend;
    GpuRef<IGpuDepthStencilState> m_clearDepth;
    GpuRef<IGpuRasterizerState> m_clearRaster;
};

} // namespace F2::renderer::gpu::gpu9
