#pragma once

#include "engine/renderer/d3d11/D3D11Backend.h"
#include "engine/renderer/d3d11/D3D11Image.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/Texture2DCore.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::D3D11 {

// A 2-D texture, render target or depth buffer. Sampled Default and Immutable textures without data wait
// for their first full update; one-level Dynamic and Stream textures keep a CPU copy of level 0 that
// partial updates write and the next sync uploads.
class D3D11Texture2D : public shared::Texture2DCore<D3D11Backend> {
public:
    D3D11Texture2D(D3D11Device* device, const api::TextureDescription& desc, std::uint32_t sampleCount,
                   bool registerWithDevice = true);
    ~D3D11Texture2D() override;

    bool keepsContent() const override { return false; }
    bool update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, const void* data, std::uint32_t rowPitch) override;
    bool needsSync() const override { return m_shadowDirty; }
    void sync() override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;
    gpu::IGpuTexture2D* nativeTexture() const override { return m_texture; }
    gpu::IGpuShaderResourceView* shaderResourceView() const override { return m_view; }
    void generateMipmaps() override;

    std::uint32_t sampleCount() const { return m_sampleCount; }
    const std::vector<std::uint8_t>& shadow() const { return m_shadow; }

private:
    void create(const void* initialData, std::uint32_t rowPitch);
    void releaseNative();

    std::uint32_t m_sampleCount = 1;
    gpu::Format m_format = gpu::Format::UNKNOWN;
    gpu::IGpuTexture2D* m_texture = nullptr;
    gpu::IGpuShaderResourceView* m_view = nullptr;
    std::vector<std::uint8_t> m_shadow;
    bool m_shadowDirty = false;
};

} // namespace F2::renderer::D3D11

extern template class F2::renderer::shared::Texture2DCore<F2::renderer::D3D11::D3D11Backend>;
