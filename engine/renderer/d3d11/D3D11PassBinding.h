#pragma once

#include <cstdint>
#include <vector>

namespace F2::renderer::api {
class IBuffer;
}

namespace F2::renderer::gpu {
class IGpuPixelShader;
class IGpuVertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

// What the state cache and the device need of an effect pass on this back-end.
class D3D11PassBinding {
public:
    virtual ~D3D11PassBinding() = default;
    virtual gpu::IGpuVertexShader* vertexShader() const = 0;
    virtual gpu::IGpuPixelShader* pixelShader() const = 0;
    virtual std::vector<std::uint8_t> vertexShaderBytecode() const = 0;
    virtual void bindConstantBuffer(std::uint32_t slot, api::IBuffer* buffer) = 0;
};

} // namespace F2::renderer::D3D11
