#pragma once

#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/d3d9/D3D9Buffer.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::gpu {
class IGpu9IndexBuffer;
class IGpu9VertexBuffer;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

class D3D9Device;

// A buffer of the device: its description, change counters and, for vertex and index data, the buffer of
// the device's default pool (released at a device loss, made again empty at the reset).
class D3D9VertexBufferObject : public D3D9Buffer {
public:
    ~D3D9VertexBufferObject() override;

    std::uint32_t getResourceType() const override { return api::ResourceTypeBuffer; }
    bool keepsContent() const override { return false; }
    const api::BufferDescription& getDescription() const override { return m_desc; }
    bool update(std::uint32_t offset, std::uint32_t size, const void* data) override;

    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool needsSync() const override { return m_changes != m_syncedChanges; }
    void sync() override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    gpu::IGpu9VertexBuffer* nativeVertexBuffer() const { return m_vertexBuffer; }
    gpu::IGpu9IndexBuffer* nativeIndexBuffer() const { return m_indexBuffer; }
    bool isCreated() const { return m_created; }
    std::uint32_t changeCounter() const { return m_changes; }

protected:
    D3D9VertexBufferObject(D3D9Device* device, const api::BufferDescription& desc);
    // Makes the device buffer and writes the data (at construction; without data at a restore).
    void create(const void* data);
    void releaseNative();
    // The initial data of an index buffer goes to its copy and its device buffer.
    virtual void writeInitialIndices(const void* data) {}

    api::BufferDescription m_desc;
    bool m_created = false;
    std::uint32_t m_changes = 0;
    std::uint32_t m_syncedChanges = 0;
    gpu::IGpu9VertexBuffer* m_vertexBuffer = nullptr;
    gpu::IGpu9IndexBuffer* m_indexBuffer = nullptr;
};

// Vertex and index data. Index buffers keep a copy in memory, which maps hand out and the indexed draws
// read their vertex range from.
class D3D9VertexBufferObjectMapBuffer final : public D3D9VertexBufferObject {
public:
    D3D9VertexBufferObjectMapBuffer(D3D9Device* device, const api::BufferDescription& desc);
    void* map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) override;
    void unmap(void* mapped) override;

private:
    void writeInitialIndices(const void* data) override;

    void* m_mapped = nullptr;
    std::vector<std::uint8_t> m_copy;
    std::uint32_t m_mapOffset = 0;
    std::uint32_t m_mapSize = 0;
};

// Constant data: memory only, rounded up to whole registers, which the passes upload as shader constants.
class D3D9VertexBufferObjectMapMemoryBuffer16 final : public D3D9VertexBufferObject {
public:
    D3D9VertexBufferObjectMapMemoryBuffer16(D3D9Device* device, const api::BufferDescription& desc);
    void* map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) override;
    void unmap(void*) override {}
    const std::vector<std::uint8_t>& memory() const { return m_memory; }

private:
    std::vector<std::uint8_t> m_memory;
};

} // namespace F2::renderer::D3D9
