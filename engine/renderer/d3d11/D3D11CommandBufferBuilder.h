#pragma once

#include "engine/renderer/shared/CommandBufferBuilder.h"

namespace F2::renderer::D3D11 {

// Writes no scene records, and the vertex stream before the effect pass.
class D3D11CommandBufferBuilder : public shared::CommandBufferBuilder {
public:
    explicit D3D11CommandBufferBuilder(shared::DeviceBase* device)
        : shared::CommandBufferBuilder(device, Options{false, true}) {}
};

} // namespace F2::renderer::D3D11
