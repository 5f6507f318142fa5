#pragma once

#include "engine/renderer/api/PixelFormat.h"
#include "engine/renderer/d3d11/D3D11Backend.h"
#include "engine/renderer/shared/FramebufferCore.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace F2::renderer::gpu {
class IGpuDepthStencilView;
class IGpuRenderTargetView;
class IGpuSwapChain;
class IGpuTexture2D;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

// A set of render targets: the attachments of a description, or the back buffer of a swap chain (a window
// framebuffer, which the swap chain drives and which does not register with the device).
class D3D11Framebuffer : public shared::FramebufferCore<D3D11Backend> {
public:
    D3D11Framebuffer(D3D11Device* device, const api::FramebufferDescription& desc);
    // Window framebuffer; depthFormat None for no depth buffer.
    D3D11Framebuffer(D3D11Device* device, gpu::IGpuSwapChain* swapChain, std::uint32_t width,
                     std::uint32_t height, api::PixelFormat depthFormat);
    ~D3D11Framebuffer() override;

    void releaseDeviceObjects() override;

    // The colour views up to the first empty one.
    const std::vector<gpu::IGpuRenderTargetView*>& renderTargetViews() const { return m_views; }
    gpu::IGpuDepthStencilView* depthStencilView() const { return m_depthView; }
    bool isWindowFramebuffer() const { return m_swapChain != nullptr; }
    gpu::IGpuSwapChain* swapChain() const { return m_swapChain; }

private:
    friend FramebufferCore;

    static bool isColorFormat(api::PixelFormat format);
    bool takesDepth(api::PixelFormat format) const;
    bool attachColor(D3D11Texture2D* texture);
    bool attachDepth(D3D11Texture2D* texture);
    void buildWindow();
    // Keeps the depth texture the window framebuffer owns.
    void releaseTargets();
    void releaseOwnedDepth();

    api::PixelFormat m_depthFormat = api::PixelFormat::None;
    D3D11Texture2D* m_ownedDepth = nullptr;
    std::vector<std::pair<gpu::IGpuRenderTargetView*, gpu::IGpuTexture2D*>> m_colors;
    std::vector<gpu::IGpuRenderTargetView*> m_views;
    gpu::IGpuDepthStencilView* m_depthView = nullptr;
    gpu::IGpuTexture2D* m_depthTexture = nullptr;
    gpu::IGpuSwapChain* m_swapChain = nullptr;
};

} // namespace F2::renderer::D3D11

extern template class F2::renderer::shared::FramebufferCore<F2::renderer::D3D11::D3D11Backend>;
