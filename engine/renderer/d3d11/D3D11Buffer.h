#pragma once

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpuBuffer;
}

namespace F2::renderer::D3D11 {

// A vertex, index or constant buffer as the state cache and the passes bind it.
class D3D11Buffer : public shared::ResourceBase<api::IBuffer> {
public:
    using shared::ResourceBase<api::IBuffer>::ResourceBase;
    virtual gpu::IGpuBuffer* nativeBuffer() const = 0;
    // Goes up with every change of the content or of the platform buffer.
    virtual std::uint32_t changeCounter() const = 0;
};

} // namespace F2::renderer::D3D11
