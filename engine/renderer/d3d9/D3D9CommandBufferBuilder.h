#pragma once

#include "engine/renderer/shared/CommandBufferBuilder.h"

namespace F2::renderer::D3D9 {

// Puts scene records around primary buffers, and the effect pass before the vertex stream.
class D3D9CommandBufferBuilder : public shared::CommandBufferBuilder {
public:
    explicit D3D9CommandBufferBuilder(shared::DeviceBase* device)
        : shared::CommandBufferBuilder(device, Options{true, false}) {}
};

} // namespace F2::renderer::D3D9
