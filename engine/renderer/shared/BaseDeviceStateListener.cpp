#include "engine/renderer/shared/BaseDeviceStateListener.h"

#include "engine/renderer/api/IDevice.h"

namespace F2::renderer::shared {

BaseDeviceStateListener::BaseDeviceStateListener(api::IDevice* device)
    : device(device) {
    if (device)
        device->addDeviceStateListener(this);
}

BaseDeviceStateListener::~BaseDeviceStateListener() {
    if (device)
        device->removeDeviceStateListener(this);
}

} // namespace F2::renderer::shared
