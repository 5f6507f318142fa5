#include "engine/renderer/d3d11/D3D11VertexBufferObject.h"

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
constexpr std::uint32_t kMinimumSize = 16;
}

D3D11VertexBufferObject::D3D11VertexBufferObject(D3D11Device* device, const api::BufferDescription& desc)
    : D3D11Buffer(device)
    , m_desc(desc) {
    m_desc.size = std::max(m_desc.size, kMinimumSize);
    device->registerResource(this, true);
    create(desc.initialData);
    m_desc.initialData = nullptr;
}

D3D11VertexBufferObject::~D3D11VertexBufferObject() {
    if (D3D11StateCache* cache = d3d11Device(this)->stateCache())
        cache->forgetBuffer(this);
    releaseNative();
}

void D3D11VertexBufferObject::create(const void* data) {
    ++m_changes;
    gpu::BufferDesc desc;
    desc.byteWidth = m_desc.size;
    desc.usage = toGpuUsage(m_desc.usage);
    switch (m_desc.type) {
    case api::BufferType::Vertex:
        desc.bindFlags = gpu::BindFlag::VERTEX_BUFFER;
        break;
    case api::BufferType::Index:
        desc.bindFlags = gpu::BindFlag::INDEX_BUFFER;
        break;
    default:
        desc.bindFlags = gpu::BindFlag::CONSTANT_BUFFER;
        break;
    }
    desc.cpuAccessFlags = desc.usage == gpu::Usage::DYNAMIC ? gpu::CpuAccess::WRITE : 0;
    desc.miscFlags = 0;
    desc.structureByteStride = 0;
    if (!data &&
        (m_desc.usage == api::ResourceUsage::Default || m_desc.usage == api::ResourceUsage::Immutable))
        return;
    gpu::SubresourceData initial{data, 0, 0};
    const gpu::GpuStatus status =
        d3d11Device(this)->gpuDevice()->createBuffer(&desc, data ? &initial : nullptr, &m_buffer);
    if (gpu::failed(status) || !m_buffer) {
        m_buffer = nullptr;
        LogLine(true) << "Failed create buffer (type: " << desc.bindFlags << ")";
        return;
    }
    m_created = true;
    d3d11Device(this)->updateStatistics([&](api::DeviceStatistics& stats) {
        stats.bufferCount += 1;
        stats.resourceBytes += m_desc.size;
    });
    m_syncedChanges = m_changes;
}

void D3D11VertexBufferObject::releaseNative() {
    if (m_buffer) {
        m_buffer->release();
        m_buffer = nullptr;
    }
    m_mapped = nullptr;
    if (m_created) {
        m_created = false;
        d3d11Device(this)->updateStatistics([&](api::DeviceStatistics& stats) {
            stats.bufferCount -= 1;
            stats.resourceBytes -= m_desc.size;
        });
    }
}

void* D3D11VertexBufferObject::map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) {
    if (mode != api::MapMode::WriteDiscard || size == 0 ||
        static_cast<std::uint64_t>(offset) + size > m_desc.size)
        return nullptr;
    if (m_buffer) {
        if (m_mapped)
            return nullptr;
        gpu::MappedSubresource mapped;
        const gpu::GpuStatus status =
            d3d11Device(this)->context()->map(m_buffer, 0, gpu::MapType::WRITE_DISCARD, 0, &mapped);
        if (gpu::failed(status) || !mapped.data) {
            LogLine(true) << "Failed map buffer (type: " << static_cast<std::uint32_t>(m_desc.type) << ")";
            return nullptr;
        }
        m_mapped = static_cast<std::uint8_t*>(mapped.data) + offset;
        ++m_changes;
        return m_mapped;
    }
    if (offset != 0 || !m_staging.empty())
        return nullptr;
    // Zero-filled, so that creation always finds a whole buffer of initial data.
    m_staging.assign(m_desc.size, 0);
    ++m_changes;
    return m_staging.data();
}

void D3D11VertexBufferObject::unmap(void* mapped) {
    if (!mapped)
        return;
    m_syncedChanges = m_changes;
    if (m_buffer) {
        d3d11Device(this)->context()->unmap(m_buffer, 0);
        m_mapped = nullptr;
        return;
    }
    if (m_staging.empty())
        return;
    create(m_staging.data());
    m_staging.clear();
    m_staging.shrink_to_fit();
}

bool D3D11VertexBufferObject::update(std::uint32_t offset, std::uint32_t size, const void* data) {
    void* target = map(offset, size, api::MapMode::WriteDiscard);
    if (!target)
        return false;
    if (data)
        std::memcpy(target, data, size);
    unmap(target);
    return true;
}

void D3D11VertexBufferObject::sync() {
    commitChanges();
    m_syncedChanges = m_changes;
}

void D3D11VertexBufferObject::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D11DebugInterface*>(debug))
        hooks->visitBuffer(this, context);
}

void D3D11VertexBufferObject::releaseDeviceObjects() {
    releaseNative();
}

void D3D11VertexBufferObject::restoreDeviceObjects() {
    if (!m_buffer)
        create(nullptr);
}

} // namespace F2::renderer::D3D11
