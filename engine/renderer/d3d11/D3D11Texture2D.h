#pragma once

#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/d3d11/D3D11Image.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::D3D11 {

class D3D11Device;

// A 2-D texture, render target or depth buffer. Sampled Default and Immutable textures without data wait
// for their first full update; one-level Dynamic and Stream textures keep a CPU copy of level 0 that
// partial updates write and the next sync uploads.
class D3D11Texture2D : public D3D11Image {
public:
    D3D11Texture2D(D3D11Device* device, const api::TextureDescription& desc, std::uint32_t sampleCount,
                   bool registerWithDevice = true);
    ~D3D11Texture2D() override;

    // IResource
    std::uint32_t getResourceType() const override { return api::ResourceTypeImage; }
    bool keepsContent() const override { return false; }
    // IImage, ITexture2D
    std::uint32_t getWidth() const override { return m_desc.width; }
    std::uint32_t getHeight() const override { return m_desc.height; }
    api::PixelFormat getFormat() const override { return m_desc.format; }
    const api::TextureDescription& getDescription() const override { return m_desc; }
    bool update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, const void* data, std::uint32_t rowPitch) override;
    // DeviceResource
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool needsSync() const override { return m_shadowDirty; }
    void sync() override;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;
    // D3D11ImageBase
    gpu::IGpuTexture2D* nativeTexture() const override { return m_texture; }
    gpu::IGpuShaderResourceView* shaderResourceView() const override { return m_view; }
    bool bindToStage(std::uint32_t stage) override;
    void generateMipmaps() override;

    std::uint32_t sampleCount() const { return m_sampleCount; }
    std::uint64_t byteTotal() const { return m_byteTotal; }
    const std::vector<std::uint8_t>& shadow() const { return m_shadow; }

private:
    void create(const void* initialData, std::uint32_t rowPitch);
    void releaseNative();

    api::TextureDescription m_desc;
    std::uint32_t m_sampleCount = 1;
    gpu::Format m_format = gpu::Format::UNKNOWN;
    gpu::IGpuTexture2D* m_texture = nullptr;
    gpu::IGpuShaderResourceView* m_view = nullptr;
    std::uint64_t m_byteTotal = 0;
    std::vector<std::uint8_t> m_shadow;
    bool m_shadowDirty = false;
    bool m_counted = false;
};

} // namespace F2::renderer::D3D11
