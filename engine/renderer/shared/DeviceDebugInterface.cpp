#include "engine/renderer/shared/DeviceDebugInterface.h"

#include "engine/renderer/shared/DeviceResource.h"

namespace F2::renderer::shared {

void DeviceDebugInterface::visitResource(api::IResource* resource, void* context) {
    if (auto* deviceResource = asDeviceResource(resource))
        deviceResource->acceptDebugVisitor(this, context);
}

} // namespace F2::renderer::shared
