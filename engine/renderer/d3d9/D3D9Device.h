#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/d3d9/D3D9Backend.h"
#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/shared/DeviceCore.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>
#include <memory>

namespace F2::renderer::gpu {
class IGpu9;
class IGpu9Device;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

// The render device on the Direct3D 9 road. The swap chain owns it and the platform objects it uses.
class D3D9Device : public shared::DeviceCore<D3D9Backend> {
public:
    D3D9Device(gpu::IGpu9* direct3D, gpu::IGpu9Device* device, const gpu::PresentParameters9& parameters);
    ~D3D9Device() override;

    api::IBuffer* createBuffer(const api::BufferDescription& desc) override;
    using shared::DeviceBase::createTexture2D;
    // The sample count is not used: textures of this platform are never multisampled.
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc, std::uint32_t sampleCount) override;
    api::PixelData readImagePixels(api::IImage* image) override;
    api::PixelData readFramebufferPixels(api::IFramebuffer* framebuffer) override;

    gpu::IGpu9* direct3D() const { return m_direct3D; }
    gpu::IGpu9Device* gpuDevice() const { return m_device; }
    const gpu::PresentParameters9& presentParameters() const { return m_parameters; }
    // Bits 8 to 15 of the pixel shader version; 2 until the capabilities are read.
    std::uint32_t pixelShaderMajorVersion() const { return m_pixelShaderMajor; }

protected:
    std::uint32_t vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) override;
    std::unique_ptr<shared::VertexLayout> newVertexLayout(shared::VertexLayout::Slots slots) override;

private:
    void readCapabilities();

    gpu::IGpu9* m_direct3D;
    gpu::IGpu9Device* m_device;
    gpu::PresentParameters9 m_parameters;
    std::uint32_t m_pixelShaderMajor = 2;
};

inline D3D9Device* d3d9Device(const shared::DeviceResource* resource) {
    return static_cast<D3D9Device*>(resource->device());
}

} // namespace F2::renderer::D3D9

extern template class F2::renderer::shared::DeviceCore<F2::renderer::D3D9::D3D9Backend>;
