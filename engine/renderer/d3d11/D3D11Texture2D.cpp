#include "engine/renderer/d3d11/D3D11Texture2D.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d11/D3D11DebugInterface.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/d3d11/D3D11Translate.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::D3D11 {

namespace {

bool isDynamic(api::ResourceUsage usage) {
    return usage == api::ResourceUsage::Dynamic || usage == api::ResourceUsage::Stream;
}

} // namespace

D3D11Texture2D::D3D11Texture2D(D3D11Device* device, const api::TextureDescription& desc,
                               std::uint32_t sampleCount, bool registerWithDevice)
    : Texture2DCore(device, desc)
    , m_sampleCount(sampleCount ? sampleCount : 1)
    , m_format(toGpuFormat(desc.format)) {
    if (registerWithDevice)
        device->registerResource(this, true);
    create(desc.initialData, desc.rowPitch);
    m_desc.initialData = nullptr;
}

D3D11Texture2D::~D3D11Texture2D() {
    releaseNative();
    leaveStateCache();
}

void D3D11Texture2D::create(const void* initialData, std::uint32_t rowPitch) {
    if (m_texture)
        return;
    const auto kind = m_desc.kind;
    const bool renderTarget =
        kind == api::TextureKind::RenderTarget || kind == api::TextureKind::MultisampledRenderTarget;
    const bool depthStencil =
        kind == api::TextureKind::DepthStencil || kind == api::TextureKind::MultisampledDepthStencil;
    std::uint32_t bindFlags = gpu::BindFlag::SHADER_RESOURCE;
    if (renderTarget)
        bindFlags = gpu::BindFlag::SHADER_RESOURCE | gpu::BindFlag::RENDER_TARGET;
    else if (depthStencil)
        bindFlags = gpu::BindFlag::DEPTH_STENCIL;

    std::uint32_t cpuAccess = 0;
    if (m_desc.usage == api::ResourceUsage::Default || m_desc.usage == api::ResourceUsage::Immutable) {
        if (!initialData && !renderTarget && !depthStencil)
            return;
    } else {
        if (m_desc.cpuAccess & api::CpuAccess::Read)
            cpuAccess |= gpu::CpuAccess::READ;
        if (m_desc.cpuAccess & api::CpuAccess::Write)
            cpuAccess |= gpu::CpuAccess::WRITE;
    }

    gpu::Texture2DDesc desc;
    desc.width = m_desc.width;
    desc.height = m_desc.height;
    desc.mipLevels = m_desc.mipLevels;
    desc.arraySize = 1;
    desc.format = m_format;
    desc.sampleDesc = {m_sampleCount, 0};
    desc.usage = toGpuUsage(m_desc.usage);
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = cpuAccess;
    desc.miscFlags = 0;

    // Initial data holds level after level, each with the same pitch when one is given.
    std::vector<gpu::SubresourceData> levels;
    if (initialData) {
        const auto* bytes = static_cast<const std::uint8_t*>(initialData);
        std::uint64_t offset = 0;
        for (std::uint32_t level = 0; level < m_desc.mipLevels; ++level) {
            const std::uint32_t w = api::levelExtent(m_desc.width, level);
            const std::uint32_t h = api::levelExtent(m_desc.height, level);
            const std::uint32_t pitch = rowPitch ? rowPitch : rowSize(m_desc.format, w);
            levels.push_back({bytes + offset, pitch, 0});
            offset += rowPitch ? static_cast<std::uint64_t>(rowPitch) * h
                               : api::pixelFormatSize(m_desc.format, w, h);
        }
    }

    const gpu::GpuStatus status = d3d11Device(this)->gpuDevice()->createTexture2D(
        &desc, levels.empty() ? nullptr : levels.data(), &m_texture);
    if (gpu::failed(status) || !m_texture) {
        m_texture = nullptr;
        LogLine(true) << "Failed CreateTexture2D (" << m_desc.width << "x" << m_desc.height << "-"
                      << static_cast<std::uint32_t>(m_desc.format) << ")";
        return;
    }
    if (bindFlags != gpu::BindFlag::DEPTH_STENCIL) {
        if (gpu::failed(
                d3d11Device(this)->gpuDevice()->createShaderResourceView(m_texture, nullptr, &m_view)) ||
            !m_view) {
            m_view = nullptr;
            LogLine(true) << "Failed CreateShaderResourceView";
        }
    }

    m_byteTotal = 0;
    for (std::uint32_t level = 0; level < m_desc.mipLevels; ++level)
        m_byteTotal += api::pixelFormatSize(m_desc.format, api::levelExtent(m_desc.width, level),
                                            api::levelExtent(m_desc.height, level));
    const bool shadowed = m_desc.mipLevels == 1 && isDynamic(m_desc.usage);
    if (shadowed) {
        m_shadow.assign(api::pixelFormatSize(m_desc.format, m_desc.width, m_desc.height), 0);
        if (initialData) {
            const std::uint32_t packed = rowSize(m_desc.format, m_desc.width);
            const std::uint32_t pitch = rowPitch ? rowPitch : packed;
            const auto* src = static_cast<const std::uint8_t*>(initialData);
            const std::uint32_t rows =
                m_desc.height ? static_cast<std::uint32_t>(m_shadow.size() / packed) : 0;
            for (std::uint32_t row = 0; row < rows; ++row)
                std::memcpy(m_shadow.data() + static_cast<std::size_t>(row) * packed,
                            src + static_cast<std::size_t>(row) * pitch, std::min(packed, pitch));
        }
    }
    countIn(shadowed);
}

void D3D11Texture2D::releaseNative() {
    if (m_view) {
        m_view->release();
        m_view = nullptr;
    }
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    countOut();
    m_shadow.clear();
    m_shadow.shrink_to_fit();
    m_shadowDirty = false;
}

bool D3D11Texture2D::update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                            std::uint32_t height, const void* data, std::uint32_t rowPitch) {
    api::textureContentRevision().fetch_add(1, std::memory_order_relaxed);
    const std::uint32_t pitch = rowPitch ? rowPitch : rowSize(m_desc.format, width);
    const std::uint32_t levelWidth = api::levelExtent(m_desc.width, level);
    const std::uint32_t levelHeight = api::levelExtent(m_desc.height, level);
    if (isDynamic(m_desc.usage)) {
        if (!data || !m_texture)
            return true;
        if (x == 0 && y == 0 && width == levelWidth && height == levelHeight) {
            gpu::MappedSubresource mapped;
            if (gpu::succeeded(d3d11Device(this)->context()->map(m_texture, level,
                                                                 gpu::MapType::WRITE_DISCARD, 0, &mapped)) &&
                mapped.data) {
                const auto* src = static_cast<const std::uint8_t*>(data);
                auto* dst = static_cast<std::uint8_t*>(mapped.data);
                const std::uint32_t rows = std::max<std::uint32_t>(gpu::formatRowCount(m_format, height), 1);
                // Each row's own bytes: the source need not hold padding after its last row.
                const std::uint32_t bytes =
                    std::min({rowSize(m_desc.format, levelWidth), pitch, mapped.rowPitch});
                for (std::uint32_t row = 0; row < rows; ++row)
                    std::memcpy(dst + static_cast<std::size_t>(row) * mapped.rowPitch,
                                src + static_cast<std::size_t>(row) * pitch, bytes);
                d3d11Device(this)->context()->unmap(m_texture, level);
            }
            return true;
        }
        if (level != 0 || m_shadow.empty())
            return false;
        // Written so that no sum can wrap past the level's edge.
        if (x > levelWidth || width > levelWidth - x || y > levelHeight || height > levelHeight - y)
            return false;
        const std::uint32_t shadowRow = rowSize(m_desc.format, levelWidth);
        const std::size_t start =
            api::pixelFormatSize(m_desc.format, levelWidth, y) + rowSize(m_desc.format, x);
        // The source rows are `pitch` apart, but only the rectangle's own bytes of each are copied.
        const std::uint32_t bytes = rowSize(m_desc.format, width);
        const auto* src = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t row = 0; row < height; ++row)
            std::memcpy(m_shadow.data() + start + static_cast<std::size_t>(row) * shadowRow,
                        src + static_cast<std::size_t>(row) * pitch, bytes);
        m_shadowDirty = true;
        return true;
    }
    if (m_texture || !data || level != 0 || x != 0 || y != 0 || width != m_desc.width ||
        height != m_desc.height)
        return false;
    create(data, rowPitch);
    return true;
}

void D3D11Texture2D::sync() {
    if (m_shadowDirty && !m_shadow.empty())
        update(0, 0, 0, m_desc.width, m_desc.height, m_shadow.data(), 0);
    m_shadowDirty = false;
}

void D3D11Texture2D::releaseDeviceObjects() {
    releaseNative();
}

void D3D11Texture2D::restoreDeviceObjects() {
    create(nullptr, 0);
}

void D3D11Texture2D::generateMipmaps() {
    if (m_view)
        d3d11Device(this)->context()->generateMips(m_view);
}

} // namespace F2::renderer::D3D11

template class F2::renderer::shared::Texture2DCore<F2::renderer::D3D11::D3D11Backend>;
