#pragma once

#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IImage.h"
#include "engine/renderer/api/PixelFormat.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/shared/DeviceResource.h"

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

class D3D11Device;
class D3D11Texture2D;

// A set of render targets: the attachments of a description, or the back buffer of a swap chain (a window
// framebuffer, which the swap chain drives and which does not register with the device).
class D3D11Framebuffer : public shared::ResourceBase<api::IFramebuffer> {
public:
    D3D11Framebuffer(D3D11Device* device, const api::FramebufferDescription& desc);
    // Window framebuffer; depthFormat None for no depth buffer.
    D3D11Framebuffer(D3D11Device* device, gpu::IGpuSwapChain* swapChain, std::uint32_t width,
                     std::uint32_t height, api::PixelFormat depthFormat);
    ~D3D11Framebuffer() override;

    const api::FramebufferSize* getSize() const override { return &m_size; }
    // Changes only a framebuffer without attachments.
    void setSize(std::uint32_t width, std::uint32_t height);

    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return true; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    bool isValid() const { return m_valid; }
    // The colour views up to the first empty one.
    const std::vector<gpu::IGpuRenderTargetView*>& renderTargetViews() const { return m_views; }
    gpu::IGpuDepthStencilView* depthStencilView() const { return m_depthView; }
    bool isWindowFramebuffer() const { return m_swapChain != nullptr; }
    gpu::IGpuSwapChain* swapChain() const { return m_swapChain; }
    const std::vector<api::IImage*>& attachments() const { return m_attachments; }

private:
    bool build(bool firstBuild);
    void buildWindow();
    void releaseViews();

    api::FramebufferSize m_size;
    std::vector<api::IImage*> m_attachments;
    bool m_valid = false;
    api::PixelFormat m_depthFormat = api::PixelFormat::None;
    D3D11Texture2D* m_ownedDepth = nullptr;
    std::vector<std::pair<gpu::IGpuRenderTargetView*, gpu::IGpuTexture2D*>> m_colors;
    std::vector<gpu::IGpuRenderTargetView*> m_views;
    gpu::IGpuDepthStencilView* m_depthView = nullptr;
    gpu::IGpuTexture2D* m_depthTexture = nullptr;
    gpu::IGpuSwapChain* m_swapChain = nullptr;
};

} // namespace F2::renderer::D3D11
