#pragma once

#include <cstdint>

namespace F2::renderer::api {
class IBuffer;
}

namespace F2::renderer::gpu {
class IGpu9PixelShader;
class IGpu9VertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

// What the state cache needs of an effect pass on this back-end.
class D3D9PassBinding {
public:
    virtual ~D3D9PassBinding() = default;
    virtual gpu::IGpu9VertexShader* vertexShader() const = 0;
    virtual gpu::IGpu9PixelShader* pixelShader() const = 0;
    // Sets the buffer's memory as shader constants at the slot's register start.
    virtual void uploadConstants(std::uint32_t slot, api::IBuffer* buffer) = 0;
};

} // namespace F2::renderer::D3D9
