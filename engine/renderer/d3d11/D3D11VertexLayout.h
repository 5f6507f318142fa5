#pragma once

#include "engine/renderer/shared/VertexLayout.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::gpu {
class IGpuDeviceContext;
class IGpuInputLayout;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

class D3D11Device;

// A vertex layout with the vertex-shader bytecode of the pass it was first built for; the input layout is
// made by the first stream source that needs it.
class D3D11VertexLayout : public shared::VertexLayout {
public:
    D3D11VertexLayout(Slots slots, std::vector<std::uint8_t> bytecode);
    ~D3D11VertexLayout() override;

    // False, logged, when the device refuses the input layout; the next stream source tries again.
    bool createInputLayout(D3D11Device* device);
    void releaseInputLayout();
    gpu::IGpuInputLayout* inputLayout() const { return m_inputLayout; }
    void apply(gpu::IGpuDeviceContext* context) const;
    // The vertex stride of an input slot (0 for a slot without elements).
    std::uint32_t slotStride(std::uint32_t slot) const;
    const std::vector<std::uint8_t>& bytecode() const { return m_bytecode; }

private:
    gpu::IGpuInputLayout* m_inputLayout = nullptr;
    std::vector<std::uint8_t> m_bytecode;
};

} // namespace F2::renderer::D3D11
