#include "engine/renderer/d3d9/D3D9Texture2D.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9Translate.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::D3D9 {

namespace {

// Rows of a level as they lie in memory: rows of pixels, or of 4 x 4 blocks.
std::uint32_t memoryRows(api::PixelFormat format, std::uint32_t height) {
    return api::isCompressed(format) ? (height + 3) / 4 : height;
}

bool isManagedDescription(const api::TextureDescription& desc) {
    return desc.managed || (desc.cpuAccess & api::CpuAccess::Read) ||
           desc.usage == api::ResourceUsage::Dynamic || desc.usage == api::ResourceUsage::Stream;
}

} // namespace

D3D9Texture2D::D3D9Texture2D(D3D9Device* device, const api::TextureDescription& desc)
    : Texture2DCore(device, desc)
    , m_managed(isManagedDescription(desc))
    , m_format(toFormat9(desc.format)) {
    device->registerResource(this, true);
    create(desc.initialData);
    m_desc.initialData = nullptr;
}

D3D9Texture2D::~D3D9Texture2D() {
    leaveStateCache();
    releaseNative();
}

void D3D9Texture2D::copyRows(std::uint8_t* destination, std::uint32_t destinationPitch,
                             const std::uint8_t* source, std::uint32_t sourcePitch, std::uint32_t rowBytes,
                             std::uint32_t rows) const {
    const bool swap = swapsRedAndBlue(m_format);
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::uint8_t* out = destination + std::size_t(row) * destinationPitch;
        const std::uint8_t* in = source + std::size_t(row) * sourcePitch;
        if (swap)
            copySwappingRedAndBlue(out, in, rowBytes);
        else
            std::memcpy(out, in, rowBytes);
    }
}

void D3D9Texture2D::create(const void* initialData) {
    if (m_texture)
        return;
    gpu::IGpu9Device* device = d3d9Device(this)->gpuDevice();
    gpu::GpuStatus status;
    if (m_managed) {
        status = device->createTexture(m_desc.width, m_desc.height, m_desc.mipLevels, 0, m_format,
                                       gpu::Pool9::MANAGED, &m_texture);
    } else {
        std::uint32_t usage = gpu::Usage9::DYNAMIC;
        if (m_desc.kind == api::TextureKind::RenderTarget ||
            m_desc.kind == api::TextureKind::MultisampledRenderTarget)
            usage = gpu::Usage9::RENDERTARGET;
        else if (m_desc.kind == api::TextureKind::DepthStencil ||
                 m_desc.kind == api::TextureKind::MultisampledDepthStencil)
            usage = gpu::Usage9::DEPTHSTENCIL;
        status = device->createTexture(m_desc.width, m_desc.height, m_desc.mipLevels, usage, m_format,
                                       gpu::Pool9::DEFAULT, &m_texture);
    }
    if (gpu::failed(status) || !m_texture) {
        m_texture = nullptr;
        LogLine(true) << "Failed CreateTexture";
        return;
    }
    const auto* data = static_cast<const std::uint8_t*>(initialData);
    m_byteTotal = 0;
    for (std::uint32_t level = 0; level < m_desc.mipLevels; ++level) {
        const std::uint32_t w = api::levelExtent(m_desc.width, level);
        const std::uint32_t h = api::levelExtent(m_desc.height, level);
        const std::uint64_t levelBytes = api::textureLevelSize(m_desc, level);
        if (data) {
            const std::uint32_t rowBytes = m_desc.rowPitch ? m_desc.rowPitch : rowSize(m_desc.format, w);
            gpu::LockedRect9 locked;
            if (gpu::succeeded(m_texture->lockRect(level, &locked, nullptr, gpu::Lock9::DISCARD)) &&
                locked.bits) {
                const auto pitch = static_cast<std::uint32_t>(locked.pitch);
                const std::uint32_t rows = memoryRows(m_desc.format, h);
                if (pitch == rowBytes)
                    copyRows(static_cast<std::uint8_t*>(locked.bits), pitch, data, rowBytes,
                             static_cast<std::uint32_t>(
                                 std::min<std::uint64_t>(levelBytes, std::uint64_t(rows) * pitch)),
                             1);
                else
                    copyRows(static_cast<std::uint8_t*>(locked.bits), pitch, data, rowBytes,
                             std::min(rowBytes, pitch), rows);
                m_texture->unlockRect(level);
            }
            data += levelBytes;
        }
        m_byteTotal += levelBytes;
    }
    countIn(m_managed);
}

void D3D9Texture2D::releaseNative() {
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    countOut();
}

bool D3D9Texture2D::update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                           std::uint32_t height, const void* data, std::uint32_t rowPitch) {
    api::textureContentRevision().fetch_add(1, std::memory_order_relaxed);
    if (m_desc.usage == api::ResourceUsage::Immutable)
        return false;
    if (!data || !m_texture)
        return true;
    const std::uint32_t levelWidth = api::levelExtent(m_desc.width, level);
    const std::uint32_t levelHeight = api::levelExtent(m_desc.height, level);
    const std::uint32_t rowBytes = rowSize(m_desc.format, width);
    const std::uint32_t pitch = rowPitch ? rowPitch : rowBytes;
    const std::uint32_t rows = memoryRows(m_desc.format, height);
    const auto* source = static_cast<const std::uint8_t*>(data);
    const bool whole = x == 0 && y == 0 && width == levelWidth && height == levelHeight;
    gpu::LockedRect9 locked;
    if (!whole) {
        if (std::uint64_t(x) + width > levelWidth || std::uint64_t(y) + height > levelHeight)
            return false;
        const gpu::Rect rect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                             static_cast<std::int32_t>(x + width), static_cast<std::int32_t>(y + height)};
        if (gpu::failed(m_texture->lockRect(level, &locked, &rect, gpu::Lock9::DISCARD)) || !locked.bits)
            return false;
        // Each row holds the rectangle's bytes only: a wider source row must not spill past it.
        copyRows(static_cast<std::uint8_t*>(locked.bits), static_cast<std::uint32_t>(locked.pitch), source,
                 pitch, std::min(rowBytes, pitch), rows);
    } else {
        if (gpu::failed(m_texture->lockRect(level, &locked, nullptr, gpu::Lock9::DISCARD)) || !locked.bits)
            return false;
        // Row by row even when the pitches agree: the source need not hold padding after its last row.
        const auto devicePitch = static_cast<std::uint32_t>(locked.pitch);
        copyRows(static_cast<std::uint8_t*>(locked.bits), devicePitch, source, pitch,
                 std::min({rowBytes, pitch, devicePitch}), rows);
    }
    m_texture->unlockRect(level);
    return true;
}

void D3D9Texture2D::releaseDeviceObjects() {
    if (!m_managed)
        releaseNative();
}

void D3D9Texture2D::restoreDeviceObjects() {
    create(nullptr);
}

void D3D9Texture2D::generateMipmaps() {
    if (m_texture)
        m_texture->generateMipSubLevels();
}

} // namespace F2::renderer::D3D9

template class F2::renderer::shared::Texture2DCore<F2::renderer::D3D9::D3D9Backend>;
