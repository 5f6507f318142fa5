#include "engine/renderer/d3d9/D3D9DebugInterface.h"

#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::D3D9 {

void D3D9DebugInterface::visitResource(api::IResource* resource, void* context) {
    if (auto* deviceResource = shared::asDeviceResource(resource))
        deviceResource->acceptDebugVisitor(this, context);
}

} // namespace F2::renderer::D3D9
