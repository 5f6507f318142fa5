#pragma once

#include "engine/renderer/shared/CommandBuffer.h"

namespace F2::renderer::D3D11 {

class D3D11CommandBuffer : public shared::CommandBuffer {
public:
    using shared::CommandBuffer::CommandBuffer;
};

} // namespace F2::renderer::D3D11
