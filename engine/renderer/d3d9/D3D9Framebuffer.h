#pragma once

#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IImage.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace F2::renderer::gpu {
class IGpu9Surface;
class IGpu9Texture;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

class D3D9Device;

// A set of render-target surfaces: level 0 of the attachments of a description, or the surfaces the device
// renders to at first (a window framebuffer, which the swap chain drives and which does not register).
class D3D9Framebuffer : public shared::ResourceBase<api::IFramebuffer> {
public:
    D3D9Framebuffer(D3D9Device* device, const api::FramebufferDescription& desc);
    // Window framebuffer, of size 0 x 0 until the swap chain sets it.
    explicit D3D9Framebuffer(D3D9Device* device);
    ~D3D9Framebuffer() override;

    const api::FramebufferSize* getSize() const override { return &m_size; }
    // Changes only a framebuffer without attachments.
    void setSize(std::uint32_t width, std::uint32_t height);

    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return true; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    bool isValid() const { return m_valid; }
    bool isWindowFramebuffer() const { return m_window; }
    // The colour surfaces with the texture each belongs to (null for the window's), in attachment order.
    const std::vector<std::pair<gpu::IGpu9Surface*, gpu::IGpu9Texture*>>& colors() const { return m_colors; }
    gpu::IGpu9Surface* depthStencilSurface() const { return m_depthSurface; }
    const std::vector<api::IImage*>& attachments() const { return m_attachments; }

private:
    bool build(bool firstBuild);
    void buildWindow();
    void releaseSurfaces();

    api::FramebufferSize m_size;
    std::vector<api::IImage*> m_attachments;
    bool m_valid = false;
    bool m_window = false;
    std::vector<std::pair<gpu::IGpu9Surface*, gpu::IGpu9Texture*>> m_colors;
    gpu::IGpu9Surface* m_depthSurface = nullptr;
    gpu::IGpu9Texture* m_depthTexture = nullptr;
};

} // namespace F2::renderer::D3D9
