#pragma once

#include "engine/renderer/d3d9/D3D9Backend.h"
#include "engine/renderer/d3d9/D3D9Image.h"
#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/shared/Texture2DCore.h"

#include <cstdint>

namespace F2::renderer::D3D9 {

// A 2-D texture, render target or depth buffer. A managed texture (asked for, readable, Dynamic or
// Stream) keeps its content through a device loss; any other is released then and comes back empty.
class D3D9Texture2D : public shared::Texture2DCore<D3D9Backend> {
public:
    D3D9Texture2D(D3D9Device* device, const api::TextureDescription& desc);
    ~D3D9Texture2D() override;

    bool keepsContent() const override { return m_managed; }
    bool update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, const void* data, std::uint32_t rowPitch) override;

    bool needsSync() const override { return m_managed; }
    void sync() override {}
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    gpu::IGpu9Texture* nativeTexture() const override { return m_texture; }
    void generateMipmaps() override;

    bool isManaged() const { return m_managed; }
    gpu::Format9 format9() const { return m_format; }

private:
    void create(const void* initialData);
    void releaseNative();
    // Copies rows into a locked rectangle, exchanging red and blue where the format asks for it.
    void copyRows(std::uint8_t* destination, std::uint32_t destinationPitch, const std::uint8_t* source,
                  std::uint32_t sourcePitch, std::uint32_t rowBytes, std::uint32_t rows) const;

    bool m_managed = false;
    gpu::Format9 m_format = gpu::Format9::UNKNOWN;
    gpu::IGpu9Texture* m_texture = nullptr;
};

} // namespace F2::renderer::D3D9

extern template class F2::renderer::shared::Texture2DCore<F2::renderer::D3D9::D3D9Backend>;
