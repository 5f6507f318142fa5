#pragma once

#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/d3d11/D3D11Buffer.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::D3D11 {

class D3D11Device;

// A buffer of the device. Default and Immutable buffers made without data get their device object at the
// first unmap, from zero-filled staging bytes; only write-discard maps are accepted.
class D3D11VertexBufferObject : public D3D11Buffer {
public:
    D3D11VertexBufferObject(D3D11Device* device, const api::BufferDescription& desc);
    ~D3D11VertexBufferObject() override;

    std::uint32_t getResourceType() const override { return api::ResourceTypeBuffer; }
    bool keepsContent() const override { return false; }
    const api::BufferDescription& getDescription() const override { return m_desc; }
    void* map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) override;
    void unmap(void* mapped) override;
    bool update(std::uint32_t offset, std::uint32_t size, const void* data) override;

    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool needsSync() const override { return m_changes != m_syncedChanges; }
    void sync() override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    gpu::IGpuBuffer* nativeBuffer() const override { return m_buffer; }
    std::uint32_t changeCounter() const override { return m_changes; }
    bool isCreated() const { return m_created; }

private:
    void create(const void* data);
    void releaseNative();
    void commitChanges() {}

    api::BufferDescription m_desc;
    bool m_created = false;
    std::uint32_t m_changes = 0;
    std::uint32_t m_syncedChanges = 0;
    gpu::IGpuBuffer* m_buffer = nullptr;
    void* m_mapped = nullptr;
    std::vector<std::uint8_t> m_staging;
};

} // namespace F2::renderer::D3D11
