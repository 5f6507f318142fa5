#include "engine/renderer/d3d9/D3D9Framebuffer.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9Texture2D.h"
#include "engine/renderer/gpu/IGpu9.h"

namespace F2::renderer::D3D9 {

D3D9Framebuffer::D3D9Framebuffer(D3D9Device* device, const api::FramebufferDescription& desc)
    : FramebufferCore(device, desc) {
    m_valid = build(true);
}

D3D9Framebuffer::D3D9Framebuffer(D3D9Device* device)
    : FramebufferCore(device, 0, 0)
    , m_window(true) {
    buildWindow();
    m_valid = true;
}

D3D9Framebuffer::~D3D9Framebuffer() {
    releaseTargets();
    detach();
}

bool D3D9Framebuffer::isColorFormat(api::PixelFormat format) {
    using api::PixelFormat;
    return format == PixelFormat::RGB8 || format == PixelFormat::RGBA8 || format == PixelFormat::RGB565;
}

bool D3D9Framebuffer::takesDepth(api::PixelFormat format) const {
    using api::PixelFormat;
    return format == PixelFormat::Depth16 || format == PixelFormat::Depth24 ||
           format == PixelFormat::Depth32 || format == PixelFormat::Depth24Stencil8;
}

void D3D9Framebuffer::releaseTargets() {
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

bool D3D9Framebuffer::attachColor(D3D9Texture2D* texture) {
    gpu::IGpu9Surface* surface = nullptr;
    const bool attached = gpu::succeeded(texture->nativeTexture()->getSurfaceLevel(0, &surface)) && surface;
    m_colors.emplace_back(attached ? surface : nullptr, texture->nativeTexture());
    return attached;
}

bool D3D9Framebuffer::attachDepth(D3D9Texture2D* texture) {
    if (gpu::failed(texture->nativeTexture()->getSurfaceLevel(0, &m_depthSurface)) || !m_depthSurface) {
        m_depthSurface = nullptr;
        return false;
    }
    m_depthTexture = texture->nativeTexture();
    return true;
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

} // namespace F2::renderer::D3D9

template class F2::renderer::shared::FramebufferCore<F2::renderer::D3D9::D3D9Backend>;
