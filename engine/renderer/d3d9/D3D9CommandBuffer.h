#pragma once

#include "engine/renderer/shared/CommandBuffer.h"

namespace F2::renderer::D3D9 {

class D3D9CommandBuffer : public shared::CommandBuffer {
public:
    using shared::CommandBuffer::CommandBuffer;
};

} // namespace F2::renderer::D3D9
