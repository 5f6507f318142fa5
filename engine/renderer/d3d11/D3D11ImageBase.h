#pragma once

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::gpu {
class IGpuShaderResourceView;
class IGpuTexture2D;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

// An image the back-end can sample from and render into.
class D3D11ImageBase : public shared::ResourceBase<api::ITexture2D> {
public:
    using shared::ResourceBase<api::ITexture2D>::ResourceBase;

    virtual gpu::IGpuTexture2D* nativeTexture() const = 0;
    virtual gpu::IGpuShaderResourceView* shaderResourceView() const = 0;
    // Records the image for a sampler stage in the device's state cache.
    virtual bool bindToStage(std::uint32_t stage) = 0;
    virtual void generateMipmaps() = 0;
};

} // namespace F2::renderer::D3D11
