#include "engine/renderer/d3d11/D3D11Framebuffer.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d11/D3D11DebugInterface.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/d3d11/D3D11Texture2D.h"
#include "engine/renderer/d3d11/D3D11Translate.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"

namespace F2::renderer::D3D11 {

D3D11Framebuffer::D3D11Framebuffer(D3D11Device* device, const api::FramebufferDescription& desc)
    : FramebufferCore(device, desc) {
    m_valid = build(true);
}

D3D11Framebuffer::D3D11Framebuffer(D3D11Device* device, gpu::IGpuSwapChain* swapChain, std::uint32_t width,
                                   std::uint32_t height, api::PixelFormat depthFormat)
    : FramebufferCore(device, width, height)
    , m_depthFormat(depthFormat)
    , m_swapChain(swapChain) {
    buildWindow();
    m_valid = true;
}

D3D11Framebuffer::~D3D11Framebuffer() {
    releaseTargets();
    releaseOwnedDepth();
    detach();
}

bool D3D11Framebuffer::isColorFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::RGB8 || format == PixelFormat::RGBA8 || format == PixelFormat::RGB565 ||
           format == PixelFormat::RGB32F || format == PixelFormat::RGBA32F;
}

bool D3D11Framebuffer::takesDepth(api::PixelFormat format) const {
    using api::PixelFormat;
    return !m_depthView && (format == PixelFormat::Depth16 || format == PixelFormat::Depth32 ||
                            format == PixelFormat::Depth24Stencil8);
}

void D3D11Framebuffer::releaseDeviceObjects() {
    releaseTargets();
    releaseOwnedDepth();
}

void D3D11Framebuffer::releaseTargets() {
    for (auto& [view, texture] : m_colors) {
        if (view)
            view->release();
        if (texture)
            texture->release();
    }
    m_colors.clear();
    m_views.clear();
    if (m_depthView) {
        m_depthView->release();
        m_depthView = nullptr;
    }
    if (m_depthTexture) {
        m_depthTexture->release();
        m_depthTexture = nullptr;
    }
}

void D3D11Framebuffer::releaseOwnedDepth() {
    if (m_ownedDepth) {
        // Released through the device like any texture, so that it leaves the device's lists.
        D3D11Texture2D* depth = m_ownedDepth;
        m_ownedDepth = nullptr;
        depth->release();
    }
}

bool D3D11Framebuffer::attachColor(D3D11Texture2D* texture) {
    gpu::IGpuRenderTargetView* view = nullptr;
    if (gpu::failed(d3d11Device(this)->gpuDevice()->createRenderTargetView(texture->nativeTexture(), nullptr,
                                                                           &view)) ||
        !view)
        return false;
    texture->nativeTexture()->addRef();
    m_colors.emplace_back(view, texture->nativeTexture());
    m_views.push_back(view);
    return true;
}

bool D3D11Framebuffer::attachDepth(D3D11Texture2D* texture) {
    gpu::DepthStencilViewDesc desc;
    desc.format = toGpuFormat(texture->getFormat());
    desc.viewDimension = texture->getDescription().kind == api::TextureKind::MultisampledDepthStencil
                             ? gpu::ViewDimension::TEXTURE2DMS
                             : gpu::ViewDimension::TEXTURE2D;
    desc.flags = 0;
    desc.mipSlice = 0;
    if (gpu::failed(d3d11Device(this)->gpuDevice()->createDepthStencilView(texture->nativeTexture(), &desc,
                                                                           &m_depthView)) ||
        !m_depthView) {
        m_depthView = nullptr;
        return false;
    }
    m_depthTexture = texture->nativeTexture();
    m_depthTexture->addRef();
    return true;
}

void D3D11Framebuffer::buildWindow() {
    if (!m_swapChain) {
        LogLine(true) << "No swapchain";
        return;
    }
    // A minimised window has no client area: nothing to draw into until it has a size again.
    if (m_size.width == 0 || m_size.height == 0)
        return;
    D3D11Device* device = d3d11Device(this);
    gpu::IGpuTexture2D* backBuffer = nullptr;
    if (gpu::failed(m_swapChain->getBuffer(0, &backBuffer)) || !backBuffer) {
        LogLine(true) << "Failed GetBuffer";
        return;
    }
    gpu::IGpuRenderTargetView* view = nullptr;
    const gpu::GpuStatus status = device->gpuDevice()->createRenderTargetView(backBuffer, nullptr, &view);
    backBuffer->release();
    if (gpu::failed(status) || !view) {
        LogLine(true) << "Failed CreateRenderTargetView";
        return;
    }
    m_colors.emplace_back(view, nullptr);
    m_views.push_back(view);
    if (m_depthFormat == api::PixelFormat::None)
        return;

    gpu::RenderTargetViewDesc viewDesc;
    view->getDesc(&viewDesc);
    const bool multisampled = viewDesc.viewDimension == gpu::ViewDimension::TEXTURE2DMS;
    api::TextureDescription depthDesc;
    depthDesc.width = m_size.width;
    depthDesc.height = m_size.height;
    depthDesc.mipLevels = 0;
    depthDesc.layers = 1;
    depthDesc.kind =
        multisampled ? api::TextureKind::MultisampledDepthStencil : api::TextureKind::DepthStencil;
    depthDesc.format = m_depthFormat;
    depthDesc.usage = api::ResourceUsage::Default;
    m_ownedDepth = static_cast<D3D11Texture2D*>(device->createTexture2D(depthDesc, multisampled ? 4 : 1));
    // Built in rebuild mode: the window framebuffer takes no reference on its own depth texture.
    m_attachments.assign(1, m_ownedDepth);
    std::vector<std::pair<gpu::IGpuRenderTargetView*, gpu::IGpuTexture2D*>> colors;
    colors.swap(m_colors);
    m_views.clear();
    build(false);
    m_colors.insert(m_colors.begin(), colors.begin(), colors.end());
    m_views.clear();
    for (const auto& entry : m_colors)
        m_views.push_back(entry.first);
    m_attachments.clear();
}

} // namespace F2::renderer::D3D11

template class F2::renderer::shared::FramebufferCore<F2::renderer::D3D11::D3D11Backend>;
