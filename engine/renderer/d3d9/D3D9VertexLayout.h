#pragma once

#include "engine/renderer/shared/VertexLayout.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::api {
class IBuffer;
}

namespace F2::renderer::gpu {
class IGpu9Device;
class IGpu9VertexDeclaration;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

// A vertex layout whose elements carry Direct3D 9 declaration types; the declaration is made by the first
// stream source that finds the layout without one.
class D3D9VertexLayout : public shared::VertexLayout {
public:
    using shared::VertexLayout::VertexLayout;
    ~D3D9VertexLayout() override;

    // From the slots that have a created buffer among these; false, logged, when the device refuses it.
    bool createDeclaration(gpu::IGpu9Device* device, const std::vector<api::IBuffer*>& buffers);
    void releaseDeclaration();
    gpu::IGpu9VertexDeclaration* declaration() const { return m_declaration; }
    // Sets the declaration on the device; the previous one stays set when that fails (logged).
    void apply(gpu::IGpu9Device* device) const;
    // The vertex stride of a stream (0 for a stream without elements).
    std::uint32_t slotStride(std::uint32_t slot) const;

private:
    gpu::IGpu9VertexDeclaration* m_declaration = nullptr;
};

} // namespace F2::renderer::D3D9
