#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/d3d11/D3D11Backend.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/DeviceCore.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>
#include <memory>

namespace F2::renderer::gpu {
class IGpuDevice;
class IGpuDeviceContext;
class IGpuSwapChain;
class IGpuTexture2D;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

// The render device on the Direct3D 11 road. The swap chain owns it and the platform objects it uses.
class D3D11Device : public shared::DeviceCore<D3D11Backend> {
public:
    D3D11Device(gpu::IGpuDevice* device, gpu::IGpuDeviceContext* context, gpu::IGpuSwapChain* swapChain);
    ~D3D11Device() override;

    api::IBuffer* createBuffer(const api::BufferDescription& desc) override;
    using shared::DeviceBase::createTexture2D;
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc, std::uint32_t sampleCount) override;
    api::IVertexLayout* createVertexLayout(const api::VertexLayoutElement* elements, std::uint32_t count,
                                           api::IEffectPass* pass) override;
    api::PixelData readImagePixels(api::IImage* image) override;
    api::PixelData readFramebufferPixels(api::IFramebuffer* framebuffer) override;
    virtual api::PixelData readTexturePixels(gpu::IGpuTexture2D* texture);

    gpu::IGpuDevice* gpuDevice() const { return m_device; }
    gpu::IGpuDeviceContext* context() const { return m_context; }
    gpu::IGpuSwapChain* swapChain() const { return m_swapChain; }
    gpu::FeatureLevel featureLevel() const { return m_featureLevel; }

protected:
    std::uint32_t vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) override;
    std::int32_t inputIndexOf(api::IEffectPass* pass, const std::string& semantic) override;
    std::unique_ptr<shared::VertexLayout> newVertexLayout(shared::VertexLayout::Slots slots) override;

private:
    gpu::IGpuDevice* m_device;
    gpu::IGpuDeviceContext* m_context;
    gpu::IGpuSwapChain* m_swapChain;
    gpu::FeatureLevel m_featureLevel = gpu::FeatureLevel::unknown;
};

inline D3D11Device* d3d11Device(const shared::DeviceResource* resource) {
    return static_cast<D3D11Device*>(resource->device());
}

} // namespace F2::renderer::D3D11

extern template class F2::renderer::shared::DeviceCore<F2::renderer::D3D11::D3D11Backend>;
