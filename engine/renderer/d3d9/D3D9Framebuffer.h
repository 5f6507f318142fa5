#pragma once

#include "engine/renderer/d3d9/D3D9Backend.h"
#include "engine/renderer/shared/FramebufferCore.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace F2::renderer::gpu {
class IGpu9Surface;
class IGpu9Texture;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

// A set of render-target surfaces: level 0 of the attachments of a description, or the surfaces the device
// renders to at first (a window framebuffer, which the swap chain drives and which does not register).
class D3D9Framebuffer : public shared::FramebufferCore<D3D9Backend> {
public:
    D3D9Framebuffer(D3D9Device* device, const api::FramebufferDescription& desc);
    // Window framebuffer, of size 0 x 0 until the swap chain sets it.
    explicit D3D9Framebuffer(D3D9Device* device);
    ~D3D9Framebuffer() override;

    bool isWindowFramebuffer() const { return m_window; }
    // The colour surfaces with the texture each belongs to (null for the window's), in attachment order.
    const std::vector<std::pair<gpu::IGpu9Surface*, gpu::IGpu9Texture*>>& colors() const { return m_colors; }
    gpu::IGpu9Surface* depthStencilSurface() const { return m_depthSurface; }

private:
    friend FramebufferCore;

    static bool isColorFormat(api::PixelFormat format);
    bool takesDepth(api::PixelFormat format) const;
    bool attachColor(D3D9Texture2D* texture);
    bool attachDepth(D3D9Texture2D* texture);
    void buildWindow();
    void releaseTargets();

    bool m_window = false;
    std::vector<std::pair<gpu::IGpu9Surface*, gpu::IGpu9Texture*>> m_colors;
    gpu::IGpu9Surface* m_depthSurface = nullptr;
    gpu::IGpu9Texture* m_depthTexture = nullptr;
};

} // namespace F2::renderer::D3D9

extern template class F2::renderer::shared::FramebufferCore<F2::renderer::D3D9::D3D9Backend>;
