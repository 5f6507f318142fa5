#include "engine/renderer/d3d11/D3D11DebugInterface.h"

#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::D3D11 {

void D3D11DebugInterface::visitResource(api::IResource* resource, void* context) {
    if (auto* deviceResource = shared::asDeviceResource(resource))
        deviceResource->acceptDebugVisitor(this, context);
}

} // namespace F2::renderer::D3D11
