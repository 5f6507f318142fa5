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

namespace {

bool isColorFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::RGB8 || format == PixelFormat::RGBA8 || format == PixelFormat::RGB565 ||
           format == PixelFormat::RGB32F || format == PixelFormat::RGBA32F;
}

bool isDepthAttachmentFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::Depth16 || format == PixelFormat::Depth32 ||
           format == PixelFormat::Depth24Stencil8;
}

} // namespace

D3D11Framebuffer::D3D11Framebuffer(D3D11Device* device, const api::FramebufferDescription& desc)
    : shared::ResourceBase<api::IFramebuffer>(device)
    , m_size{desc.width, desc.height} {
    device->registerResource(this, true);
    for (auto it = desc.attachmentsBegin; it && it != desc.attachmentsEnd; ++it)
        m_attachments.push_back(*it);
    m_valid = build(true);
}

D3D11Framebuffer::D3D11Framebuffer(D3D11Device* device, gpu::IGpuSwapChain* swapChain, std::uint32_t width,
                                   std::uint32_t height, api::PixelFormat depthFormat)
    : shared::ResourceBase<api::IFramebuffer>(device)
    , m_size{width, height}
    , m_depthFormat(depthFormat)
    , m_swapChain(swapChain) {
    buildWindow();
    m_valid = true;
}

D3D11Framebuffer::~D3D11Framebuffer() {
    if (D3D11StateCache* cache = d3d11Device(this)->stateCache())
        cache->forgetFramebuffer(this);
    releaseViews();
    if (!m_swapChain) {
        for (api::IImage* image : m_attachments) {
            if (auto* resource = shared::asDeviceResource(image))
                resource->release();
        }
    }
}

void D3D11Framebuffer::setSize(std::uint32_t width, std::uint32_t height) {
    if (m_attachments.empty())
        m_size = {width, height};
}

void D3D11Framebuffer::releaseViews() {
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
    if (m_ownedDepth) {
        // Released through the device like any texture, so that it leaves the device's lists.
        D3D11Texture2D* depth = m_ownedDepth;
        m_ownedDepth = nullptr;
        depth->release();
    }
}

bool D3D11Framebuffer::build(bool firstBuild) {
    D3D11Device* device = d3d11Device(this);
    bool failed = false;
    std::uint32_t colorCount = 0;
    for (api::IImage* image : m_attachments) {
        auto* texture = dynamic_cast<D3D11Texture2D*>(image);
        if (!texture || !texture->nativeTexture()) {
            failed = true;
            continue;
        }
        const api::PixelFormat format = texture->getFormat();
        if (isColorFormat(format)) {
            ++colorCount;
            gpu::IGpuRenderTargetView* view = nullptr;
            if (gpu::failed(
                    device->gpuDevice()->createRenderTargetView(texture->nativeTexture(), nullptr, &view)) ||
                !view) {
                failed = true;
                continue;
            }
            texture->nativeTexture()->addRef();
            m_colors.emplace_back(view, texture->nativeTexture());
        } else if (isDepthAttachmentFormat(format) && !m_depthView) {
            gpu::DepthStencilViewDesc desc;
            desc.format = toGpuFormat(format);
            desc.viewDimension = texture->getDescription().kind == api::TextureKind::MultisampledDepthStencil
                                     ? gpu::ViewDimension::TEXTURE2DMS
                                     : gpu::ViewDimension::TEXTURE2D;
            desc.flags = 0;
            desc.mipSlice = 0;
            if (gpu::failed(device->gpuDevice()->createDepthStencilView(texture->nativeTexture(), &desc,
                                                                        &m_depthView)) ||
                !m_depthView) {
                m_depthView = nullptr;
                failed = true;
                continue;
            }
            m_depthTexture = texture->nativeTexture();
            m_depthTexture->addRef();
        } else {
            failed = true;
        }
    }
    if (failed) {
        LogLine(true) << "Unsupported attachment format.";
        D3D11Texture2D* owned = m_ownedDepth;
        m_ownedDepth = nullptr;
        releaseViews();
        m_ownedDepth = owned;
    }
    if (colorCount > static_cast<std::uint32_t>(std::max(device->capabilities().maxRenderTargets, 0)))
        LogLine(true) << "Too much color attachments.";
    for (const auto& entry : m_colors)
        m_views.push_back(entry.first);
    if (firstBuild) {
        for (api::IImage* image : m_attachments) {
            if (auto* resource = shared::asDeviceResource(image))
                resource->addRef();
        }
    }
    return !failed;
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

void D3D11Framebuffer::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D11DebugInterface*>(debug))
        hooks->visitFramebuffer(this, context);
}

void D3D11Framebuffer::releaseDeviceObjects() {
    releaseViews();
}

void D3D11Framebuffer::restoreDeviceObjects() {
    if (m_swapChain) {
        buildWindow();
        return;
    }
    m_valid = build(false);
}

} // namespace F2::renderer::D3D11
