#pragma once

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::D3D9 {

// A vertex, index or constant buffer as the state cache and the passes bind it.
class D3D9Buffer : public shared::ResourceBase<api::IBuffer> {
public:
    using shared::ResourceBase<api::IBuffer>::ResourceBase;
    // Pending changes reach the device here; every buffer of this back-end writes through at once.
    virtual void commitChanges() {}
};

} // namespace F2::renderer::D3D9
