#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <cstring>

namespace F2::renderer::D3D9 {

namespace {

bool inRange(std::uint32_t offset, std::uint32_t size, std::uint32_t total) {
    return size != 0 && offset <= total && size <= total - offset;
}

bool mayMap(std::uint32_t cpuAccess, api::MapMode mode) {
    const bool read = cpuAccess & api::CpuAccess::Read;
    const bool write = cpuAccess & api::CpuAccess::Write;
    switch (mode) {
    case api::MapMode::Read:
        return read;
    case api::MapMode::Write:
    case api::MapMode::WriteDiscard:
        return write;
    case api::MapMode::ReadWrite:
        return read && write;
    }
    return false;
}

} // namespace

D3D9VertexBufferObject::D3D9VertexBufferObject(D3D9Device* device, const api::BufferDescription& desc)
    : D3D9Buffer(device)
    , m_desc(desc) {
    m_desc.initialData = nullptr;
    device->registerResource(this, true);
}

D3D9VertexBufferObject::~D3D9VertexBufferObject() {
    if (D3D9StateCache* cache = d3d9Device(this)->stateCache())
        cache->forgetBuffer(this);
    releaseNative();
}

void D3D9VertexBufferObject::create(const void* data) {
    gpu::IGpu9Device* device = d3d9Device(this)->gpuDevice();
    switch (m_desc.type) {
    case api::BufferType::Vertex:
        if (m_vertexBuffer)
            return;
        if (gpu::failed(
                device->createVertexBuffer(m_desc.size, 0, 0, gpu::Pool9::DEFAULT, &m_vertexBuffer)) ||
            !m_vertexBuffer) {
            m_vertexBuffer = nullptr;
            LogLine(true) << "Failed CreateVertexBuffer";
            return;
        }
        if (m_desc.size && data) {
            void* locked = nullptr;
            if (gpu::succeeded(m_vertexBuffer->lock(0, 0, &locked, 0)) && locked) {
                std::memcpy(locked, data, m_desc.size);
                m_vertexBuffer->unlock();
            }
        }
        break;
    case api::BufferType::Index:
        if (m_indexBuffer)
            return;
        if (gpu::failed(device->createIndexBuffer(m_desc.size, 0, gpu::Format9::INDEX16, gpu::Pool9::DEFAULT,
                                                  &m_indexBuffer)) ||
            !m_indexBuffer) {
            m_indexBuffer = nullptr;
            LogLine(true) << "Failed CreateIndexBuffer";
            return;
        }
        if (m_desc.size && data)
            writeInitialIndices(data);
        break;
    case api::BufferType::Constant:
        if (m_desc.size && data)
            update(0, m_desc.size, data);
        ++m_changes;
        return;
    }
    m_created = true;
    d3d9Device(this)->updateStatistics([&](api::DeviceStatistics& stats) {
        stats.bufferCount += 1;
        stats.resourceBytes += m_desc.size;
    });
}

void D3D9VertexBufferObject::releaseNative() {
    if (m_vertexBuffer) {
        m_vertexBuffer->release();
        m_vertexBuffer = nullptr;
    }
    if (m_indexBuffer) {
        m_indexBuffer->release();
        m_indexBuffer = nullptr;
    }
    if (m_created) {
        m_created = false;
        d3d9Device(this)->updateStatistics([&](api::DeviceStatistics& stats) {
            stats.bufferCount -= 1;
            stats.resourceBytes -= m_desc.size;
        });
    }
}

bool D3D9VertexBufferObject::update(std::uint32_t offset, std::uint32_t size, const void* data) {
    void* mapped = map(offset, size, api::MapMode::WriteDiscard);
    if (!mapped)
        return false;
    if (data)
        std::memcpy(mapped, data, size);
    unmap(mapped);
    return true;
}

void D3D9VertexBufferObject::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D9DebugInterface*>(debug))
        hooks->visitBuffer(this, context);
}

void D3D9VertexBufferObject::sync() {
    commitChanges();
    m_syncedChanges = m_changes;
}

void D3D9VertexBufferObject::releaseDeviceObjects() {
    releaseNative();
}

void D3D9VertexBufferObject::restoreDeviceObjects() {
    create(nullptr);
}

// ---- vertex and index data -------------------------------------------------------

D3D9VertexBufferObjectMapBuffer::D3D9VertexBufferObjectMapBuffer(D3D9Device* device,
                                                                 const api::BufferDescription& desc)
    : D3D9VertexBufferObject(device, desc) {
    if (desc.type == api::BufferType::Index)
        m_copy.assign(desc.size, 0);
    create(desc.initialData);
}

void* D3D9VertexBufferObjectMapBuffer::map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) {
    if (!inRange(offset, size, m_desc.size))
        return nullptr;
    const bool index = m_desc.type == api::BufferType::Index;
    // Indexed draws read indices back through a map whatever the buffer allows its users.
    if (!mayMap(m_desc.cpuAccess, mode) && !(index && mode == api::MapMode::Read))
        return nullptr;
    if (m_mapped)
        return nullptr;
    void* result = nullptr;
    if (index) {
        if (!m_indexBuffer)
            return nullptr;
        result = m_copy.data() + offset;
        m_mapOffset = offset;
        m_mapSize = size;
        if (mode != api::MapMode::Read)
            m_mapped = result;
    } else {
        if (!m_vertexBuffer || gpu::failed(m_vertexBuffer->lock(offset, size, &m_mapped, 0)))
            m_mapped = nullptr;
        result = m_mapped;
    }
    if (result && mode != api::MapMode::Read)
        ++m_changes;
    return result;
}

// Written whatever the buffer's CPU access, which governs its users' maps: data given at creation is kept.
void D3D9VertexBufferObjectMapBuffer::writeInitialIndices(const void* data) {
    std::memcpy(m_copy.data(), data, m_desc.size);
    void* locked = nullptr;
    if (gpu::succeeded(m_indexBuffer->lock(0, m_desc.size, &locked, 0)) && locked) {
        std::memcpy(locked, data, m_desc.size);
        m_indexBuffer->unlock();
    }
    ++m_changes;
    m_syncedChanges = m_changes;
}

void D3D9VertexBufferObjectMapBuffer::unmap(void* mapped) {
    if (!mapped)
        return;
    if (m_desc.type == api::BufferType::Index) {
        if (!m_mapped)
            return;
        void* locked = nullptr;
        if (m_indexBuffer && gpu::succeeded(m_indexBuffer->lock(m_mapOffset, m_mapSize, &locked, 0)) &&
            locked) {
            std::memcpy(locked, m_copy.data() + m_mapOffset, m_mapSize);
            m_indexBuffer->unlock();
        }
    } else if (m_vertexBuffer) {
        m_vertexBuffer->unlock();
    }
    m_mapped = nullptr;
    m_syncedChanges = m_changes;
}

// ---- constant data ------------------------------------------------------------------

D3D9VertexBufferObjectMapMemoryBuffer16::D3D9VertexBufferObjectMapMemoryBuffer16(
    D3D9Device* device, const api::BufferDescription& desc)
    : D3D9VertexBufferObject(device, desc)
    , m_memory((desc.size + 15) / 16 * 16, 0) {
    create(desc.initialData);
}

void* D3D9VertexBufferObjectMapMemoryBuffer16::map(std::uint32_t offset, std::uint32_t size,
                                                   api::MapMode mode) {
    if (!inRange(offset, size, m_desc.size))
        return nullptr;
    if (mode != api::MapMode::Read)
        m_syncedChanges = ++m_changes;
    return m_memory.data() + offset;
}

} // namespace F2::renderer::D3D9
