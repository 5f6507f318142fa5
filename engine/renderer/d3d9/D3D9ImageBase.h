#pragma once

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::gpu {
class IGpu9Texture;
}

namespace F2::renderer::D3D9 {

// An image the back-end can sample from and render into.
class D3D9ImageBase : public shared::ResourceBase<api::ITexture2D> {
public:
    using shared::ResourceBase<api::ITexture2D>::ResourceBase;

    virtual gpu::IGpu9Texture* nativeTexture() const = 0;
    // Records the image for a sampler stage in the device's state cache.
    virtual bool bindToStage(std::uint32_t stage) = 0;
    virtual void generateMipmaps() = 0;
};

} // namespace F2::renderer::D3D9
