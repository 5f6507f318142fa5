#include "engine/renderer/d3d9/D3D9Framebuffer.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9Texture2D.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <algorithm>

namespace F2::renderer::D3D9 {

namespace {

bool isColorFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::RGB8 || format == PixelFormat::RGBA8 || format == PixelFormat::RGB565;
}

bool isDepthAttachmentFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::Depth16 || format == PixelFormat::Depth24 ||
           format == PixelFormat::Depth32 || format == PixelFormat::Depth24Stencil8;
}

} // namespace

D3D9Framebuffer::D3D9Framebuffer(D3D9Device* device, const api::FramebufferDescription& desc)
    : shared::ResourceBase<api::IFramebuffer>(device)
    , m_size{desc.width, desc.height} {
    device->registerResource(this, true);
    for (auto it = desc.attachmentsBegin; it && it != desc.attachmentsEnd; ++it)
        m_attachments.push_back(*it);
    m_valid = build(true);
}

D3D9Framebuffer::D3D9Framebuffer(D3D9Device* device)
    : shared::ResourceBase<api::IFramebuffer>(device)
    , m_size{0, 0}
    , m_window(true) {
    buildWindow();
    m_valid = true;
}

D3D9Framebuffer::~D3D9Framebuffer() {
    if (D3D9StateCache* cache = d3d9Device(this)->stateCache())
        cache->forgetFramebuffer(this);
    releaseSurfaces();
    for (api::IImage* image : m_attachments) {
        if (auto* resource = shared::asDeviceResource(image))
            resource->release();
    }
}

void D3D9Framebuffer::setSize(std::uint32_t width, std::uint32_t height) {
    if (m_attachments.empty())
        m_size = {width, height};
}

void D3D9Framebuffer::releaseSurfaces() {
    for (auto& color : m_colors) {
        if (color.first)
            color.first->release();
    }
    m_colors.clear();
    if (m_depthSurface) {
        m_depthSurface->release();
        m_depthSurface = nullptr;
    }
    m_depthTexture = nullptr;
}

bool D3D9Framebuffer::build(bool firstBuild) {
    D3D9Device* device = d3d9Device(this);
    bool failed = false;
    std::uint32_t colorCount = 0;
    for (api::IImage* image : m_attachments) {
        auto* texture = dynamic_cast<D3D9Texture2D*>(image);
        if (!texture || !texture->nativeTexture()) {
            failed = true;
            continue;
        }
        const api::PixelFormat format = texture->getFormat();
        if (isColorFormat(format)) {
            ++colorCount;
            gpu::IGpu9Surface* surface = nullptr;
            if (gpu::failed(texture->nativeTexture()->getSurfaceLevel(0, &surface)) || !surface) {
                surface = nullptr;
                failed = true;
            }
            m_colors.emplace_back(surface, texture->nativeTexture());
        } else if (isDepthAttachmentFormat(format)) {
            if (gpu::failed(texture->nativeTexture()->getSurfaceLevel(0, &m_depthSurface)) ||
                !m_depthSurface) {
                m_depthSurface = nullptr;
                failed = true;
                continue;
            }
            m_depthTexture = texture->nativeTexture();
        } else {
            failed = true;
        }
    }
    if (failed) {
        LogLine(true) << "Unsupported attachment format.";
        releaseSurfaces();
    }
    if (colorCount > static_cast<std::uint32_t>(std::max(device->capabilities().maxRenderTargets, 0)))
        LogLine(true) << "Too much color attachments.";
    if (firstBuild) {
        for (api::IImage* image : m_attachments) {
            if (auto* resource = shared::asDeviceResource(image))
                resource->addRef();
        }
    }
    return !failed;
}

void D3D9Framebuffer::buildWindow() {
    gpu::IGpu9Device* device = d3d9Device(this)->gpuDevice();
    m_colors.assign(1, {nullptr, nullptr});
    if (gpu::failed(device->getRenderTarget(0, &m_colors[0].first))) {
        m_colors[0].first = nullptr;
        LogLine(true) << "Failed GetRenderTarget";
    }
    const gpu::GpuStatus status = device->getDepthStencilSurface(&m_depthSurface);
    if (gpu::failed(status)) {
        m_depthSurface = nullptr;
        // A swap chain without a depth buffer has no surface to give.
        if (status != gpu::GpuStatus::d3d9NotFound)
            LogLine(true) << "Failed GetDepthStencilSurface";
    }
}

void D3D9Framebuffer::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D9DebugInterface*>(debug))
        hooks->visitFramebuffer(this, context);
}

void D3D9Framebuffer::releaseDeviceObjects() {
    releaseSurfaces();
}

void D3D9Framebuffer::restoreDeviceObjects() {
    if (m_window) {
        buildWindow();
        return;
    }
    m_valid = build(false);
}

} // namespace F2::renderer::D3D9
