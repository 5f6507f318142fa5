#pragma once

#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/d3d9/D3D9Image.h"
#include "engine/renderer/gpu/Gpu9Types.h"

#include <cstdint>

namespace F2::renderer::D3D9 {

class D3D9Device;

// A 2-D texture, render target or depth buffer. A managed texture (asked for, readable, Dynamic or
// Stream) keeps its content through a device loss; any other is released then and comes back empty.
class D3D9Texture2D : public D3D9Image {
public:
    D3D9Texture2D(D3D9Device* device, const api::TextureDescription& desc);
    ~D3D9Texture2D() override;

    std::uint32_t getResourceType() const override { return api::ResourceTypeImage; }
    bool keepsContent() const override { return m_managed; }
    std::uint32_t getWidth() const override { return m_desc.width; }
    std::uint32_t getHeight() const override { return m_desc.height; }
    api::PixelFormat getFormat() const override { return m_desc.format; }
    const api::TextureDescription& getDescription() const override { return m_desc; }
    bool update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, const void* data, std::uint32_t rowPitch) override;

    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool needsSync() const override { return m_managed; }
    void sync() override {}
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    gpu::IGpu9Texture* nativeTexture() const override { return m_texture; }
    bool bindToStage(std::uint32_t stage) override;
    void generateMipmaps() override;

    bool isManaged() const { return m_managed; }
    gpu::Format9 format9() const { return m_format; }
    std::uint64_t byteTotal() const { return m_byteTotal; }

private:
    void create(const void* initialData);
    void releaseNative();
    // Copies rows into a locked rectangle, exchanging red and blue where the format asks for it.
    void copyRows(std::uint8_t* destination, std::uint32_t destinationPitch, const std::uint8_t* source,
                  std::uint32_t sourcePitch, std::uint32_t rowBytes, std::uint32_t rows) const;

    api::TextureDescription m_desc;
    bool m_managed = false;
    gpu::Format9 m_format = gpu::Format9::UNKNOWN;
    gpu::IGpu9Texture* m_texture = nullptr;
    std::uint64_t m_byteTotal = 0;
    bool m_counted = false;
};

} // namespace F2::renderer::D3D9
