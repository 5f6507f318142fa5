#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/DeviceBase.h"
#include "engine/renderer/shared/DeviceResource.h"
#include "engine/renderer/shared/IEffectPassFactory.h"

#include <cstdint>
#include <memory>

namespace F2::renderer::gpu {
class IGpuDevice;
class IGpuDeviceContext;
class IGpuSwapChain;
class IGpuTexture2D;
} // namespace F2::renderer::gpu

namespace F2::renderer::shared {
class EffectLoader;
}

namespace F2::renderer::D3D11 {

class D3D11StateCache;

// The render device on the Direct3D 11 road. The swap chain owns it and the platform objects it uses.
class D3D11Device : public shared::DeviceBase, public shared::IEffectPassFactory {
public:
    D3D11Device(gpu::IGpuDevice* device, gpu::IGpuDeviceContext* context, gpu::IGpuSwapChain* swapChain);
    ~D3D11Device() override;

    api::IBuffer* createBuffer(const api::BufferDescription& desc) override;
    using shared::DeviceBase::createTexture2D;
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc, std::uint32_t sampleCount) override;
    api::IFramebuffer* createFramebuffer(const api::FramebufferDescription& desc) override;
    api::IVertexLayout* createVertexLayout(const api::VertexLayoutElement* elements, std::uint32_t count,
                                           api::IEffectPass* pass) override;
    api::PixelData readImagePixels(api::IImage* image) override;
    api::PixelData readFramebufferPixels(api::IFramebuffer* framebuffer) override;
    virtual api::PixelData readTexturePixels(gpu::IGpuTexture2D* texture);

    std::unique_ptr<shared::EffectPass> createEffectPass(const std::string& name,
                                                         const api::EffectDefinitions& definitions) override;

    shared::CommandExecutor* commandExecutor() override;
    api::DrawStatistics* drawStatistics() override;

    gpu::IGpuDevice* gpuDevice() const { return m_device; }
    gpu::IGpuDeviceContext* context() const { return m_context; }
    gpu::IGpuSwapChain* swapChain() const { return m_swapChain; }
    gpu::FeatureLevel featureLevel() const { return m_featureLevel; }
    // Null while the device is lost.
    D3D11StateCache* stateCache() const { return m_stateCache.get(); }
    shared::EffectLoader* effectLoader() const { return m_effectLoader.get(); }

protected:
    std::unique_ptr<api::IBlendState> newBlendState(const api::BlendDescription& desc) override;
    std::unique_ptr<api::IDepthStencilState>
    newDepthStencilState(const api::DepthStencilDescription& desc) override;
    std::unique_ptr<api::IRasterizerState>
    newRasterizerState(const api::RasterizerDescription& desc) override;
    std::unique_ptr<api::ISamplerState> newSamplerState(const api::SamplerDescription& desc) override;
    EffectObject newEffect(const std::string& name, const api::EffectDefinitions& definitions) override;
    std::uint32_t vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) override;
    std::int32_t inputIndexOf(api::IEffectPass* pass, const std::string& semantic) override;
    std::unique_ptr<shared::VertexLayout> newVertexLayout(shared::VertexLayout::Slots slots) override;
    shared::StreamSource* newStreamSource(api::IVertexLayout* layout,
                                          std::vector<api::IBuffer*> buffers) override;
    std::unique_ptr<shared::CommandBuffer> newCommandBuffer() override;
    std::unique_ptr<api::ICommandBufferBuilder> newCommandBufferBuilder() override;
    std::unique_ptr<api::IDeviceQueue> newDeviceQueue() override;
    void destroyStateCache() override;
    void createStateCache() override;

private:
    gpu::IGpuDevice* m_device;
    gpu::IGpuDeviceContext* m_context;
    gpu::IGpuSwapChain* m_swapChain;
    gpu::FeatureLevel m_featureLevel = gpu::FeatureLevel::unknown;
    std::unique_ptr<shared::EffectLoader> m_effectLoader;
    std::unique_ptr<D3D11StateCache> m_stateCache;
};

inline D3D11Device* d3d11Device(const shared::DeviceResource* resource) {
    return static_cast<D3D11Device*>(resource->device());
}

} // namespace F2::renderer::D3D11
