#include "engine/renderer/d3d9/D3D9Device.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9CommandBuffer.h"
#include "engine/renderer/d3d9/D3D9CommandBufferBuilder.h"
#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9DeviceQueue.h"
#include "engine/renderer/d3d9/D3D9Effect.h"
#include "engine/renderer/d3d9/D3D9EffectPass.h"
#include "engine/renderer/d3d9/D3D9Framebuffer.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9StateObjects.h"
#include "engine/renderer/d3d9/D3D9Texture2D.h"
#include "engine/renderer/d3d9/D3D9Translate.h"
#include "engine/renderer/d3d9/D3D9VertexArrayObject.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/d3d9/D3D9VertexLayout.h"
#include "engine/renderer/gpu/IGpu9.h"
#include "engine/renderer/gpu/IGpuUnknown.h"
#include "engine/renderer/shared/EffectLoader.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::D3D9 {

namespace {

// Rows of pixels from a lock into the packed rows of a read back: R, G, B, A for the two 32-bit formats
// (opaque for X8R8G8B8), as they are for the others.
void convertRows(api::PixelData& out, gpu::Format9 format, const gpu::LockedRect9& locked,
                 std::uint32_t rowBytes, std::uint32_t rows) {
    out.pixels.resize(std::size_t(rowBytes) * rows);
    const auto* source = static_cast<const std::uint8_t*>(locked.bits);
    const auto pitch = static_cast<std::uint32_t>(locked.pitch);
    if (!swapsRedAndBlue(format)) {
        if (pitch == rowBytes) {
            std::memcpy(out.pixels.data(), source, out.pixels.size());
        } else {
            for (std::uint32_t row = 0; row < rows; ++row)
                std::memcpy(out.pixels.data() + std::size_t(row) * rowBytes,
                            source + std::size_t(row) * pitch, std::min(rowBytes, pitch));
        }
        return;
    }
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::uint8_t* target = out.pixels.data() + std::size_t(row) * rowBytes;
        copySwappingRedAndBlue(target, source + std::size_t(row) * pitch, std::min(rowBytes, pitch));
        if (format == gpu::Format9::X8R8G8B8)
            for (std::uint32_t x = 3; x < rowBytes; x += 4)
                target[x] = 0xFF;
    }
}

std::uint32_t rowBytesOf(api::PixelFormat format, std::uint32_t width) {
    return width * api::pixelFormatInfo(format).bits / 8;
}

} // namespace

D3D9Device::D3D9Device(gpu::IGpu9* direct3D, gpu::IGpu9Device* device,
                       const gpu::PresentParameters9& parameters)
    : m_direct3D(direct3D)
    , m_device(device)
    , m_parameters(parameters) {
    readCapabilities();
    if (m_direct3D) {
        for (std::uint32_t i = 0; i < api::kPixelFormatCount; ++i)
            m_supportedFormats[i] = gpu::succeeded(m_direct3D->checkDeviceFormat(
                0, gpu::DeviceType9::HAL, m_parameters.backBufferFormat, 0, gpu::ResourceType9::TEXTURE,
                toFormat9(static_cast<api::PixelFormat>(i))));
        writeFormatLine();
    }
    finishSetUp();
}

D3D9Device::~D3D9Device() {
    shutdown();
}

void D3D9Device::readCapabilities() {
    gpu::DeviceCaps9 caps;
    if (gpu::failed(m_device->getDeviceCaps(&caps))) {
        LogLine(true) << "GetDeviceCaps failed";
        return;
    }
    m_pixelShaderMajor = (caps.pixelShaderVersion >> 8) & 0xFF;
    api::DeviceFeatures& f = m_features;
    f.AnisotropicFiltering = caps.maxAnisotropy > 0;
    f.Multisampling = (caps.rasterCaps & gpu::RasterCaps9::MULTISAMPLE_TOGGLE) != 0;
    f.MRT = caps.numSimultaneousRTs > 1;
    // Full support: no power-of-two restriction of either kind.
    f.FullTextureNPOTSupport =
        (caps.textureCaps & (gpu::TextureCaps9::POW2 | gpu::TextureCaps9::NONPOW2CONDITIONAL)) == 0;
    f.TextureLODs = (caps.rasterCaps & gpu::RasterCaps9::MIPMAPLODBIAS) != 0;
    f.Texture3D = (caps.textureCaps & gpu::TextureCaps9::VOLUMEMAP) != 0;
    f.SeparateBlendState = (caps.primitiveMiscCaps & gpu::PrimitiveMiscCaps9::SEPARATEALPHABLEND) != 0;
    f.TwoSidedStencil = (caps.stencilCaps & gpu::StencilCaps9::TWOSIDED) != 0;
    setFixedFeatures();
    writeFeatureLine();
    const auto value = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    m_capabilities = {value(caps.maxAnisotropy),
                      0,
                      value(std::min(caps.maxTextureWidth, caps.maxTextureHeight)),
                      0,
                      0,
                      0,
                      0,
                      0,
                      value(caps.maxVertexIndex),
                      value(caps.numSimultaneousRTs)};
    writeCapabilityLine();
}

api::IBuffer* D3D9Device::createBuffer(const api::BufferDescription& desc) {
    if (desc.type == api::BufferType::Constant)
        return new D3D9VertexBufferObjectMapMemoryBuffer16(this, desc);
    return new D3D9VertexBufferObjectMapBuffer(this, desc);
}

api::ITexture2D* D3D9Device::createTexture2D(const api::TextureDescription& desc, std::uint32_t) {
    return new D3D9Texture2D(this, desc);
}

std::unique_ptr<shared::VertexLayout> D3D9Device::newVertexLayout(shared::VertexLayout::Slots slots) {
    return std::make_unique<D3D9VertexLayout>(std::move(slots));
}

std::uint32_t D3D9Device::vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) {
    return static_cast<std::uint32_t>(vertexDeclType(type, count, normalized));
}

api::PixelData D3D9Device::readImagePixels(api::IImage* image) {
    auto* texture = dynamic_cast<D3D9Texture2D*>(image);
    if (!texture || !texture->nativeTexture())
        return {};
    gpu::LockedRect9 locked;
    if (gpu::failed(texture->nativeTexture()->lockRect(0, &locked, nullptr, gpu::Lock9::READONLY)) ||
        !locked.bits)
        return {};
    api::PixelData result;
    result.width = texture->getWidth();
    result.height = texture->getHeight();
    result.format = texture->getFormat();
    convertRows(result, texture->format9(), locked, rowBytesOf(result.format, result.width), result.height);
    texture->nativeTexture()->unlockRect(0);
    return result;
}

api::PixelData D3D9Device::readFramebufferPixels(api::IFramebuffer* framebuffer) {
    auto* d3dFramebuffer = dynamic_cast<D3D9Framebuffer*>(framebuffer);
    if (!d3dFramebuffer || d3dFramebuffer->colors().empty() || !d3dFramebuffer->colors().front().first)
        return {};
    gpu::IGpu9Surface* source = d3dFramebuffer->colors().front().first;
    gpu::SurfaceDesc9 desc;
    if (gpu::failed(source->getDesc(&desc)))
        return {};
    api::PixelData result;
    gpu::IGpu9Surface* resolved = nullptr;
    gpu::IGpu9Surface* copy = nullptr;
    bool ok = true;
    if (desc.multiSampleType != gpu::MultiSample9::NONE) {
        ok = gpu::succeeded(m_device->createRenderTarget(desc.width, desc.height, desc.format,
                                                         gpu::MultiSample9::NONE, 0, false, &resolved)) &&
             resolved &&
             gpu::succeeded(
                 m_device->stretchRect(source, nullptr, resolved, nullptr, gpu::TextureFilter9::NONE));
        source = resolved;
    }
    ok = ok &&
         gpu::succeeded(m_device->createOffscreenPlainSurface(desc.width, desc.height, desc.format,
                                                              gpu::Pool9::SYSTEMMEM, &copy)) &&
         copy && gpu::succeeded(m_device->getRenderTargetData(source, copy));
    gpu::LockedRect9 locked;
    if (ok && gpu::succeeded(copy->lockRect(&locked, nullptr, gpu::Lock9::READONLY)) && locked.bits) {
        result.width = desc.width;
        result.height = desc.height;
        result.format = fromFormat9(desc.format);
        convertRows(result, desc.format, locked, rowBytesOf(result.format, desc.width), desc.height);
        copy->unlockRect();
    }
    gpu::releaseGpu(copy);
    gpu::releaseGpu(resolved);
    return result;
}

} // namespace F2::renderer::D3D9

template class F2::renderer::shared::DeviceCore<F2::renderer::D3D9::D3D9Backend>;
