#pragma once

#include "engine/renderer/api/IDeviceStateListener.h"

namespace F2::renderer::shared {

// Registers itself with the device for its lifetime; both notifications do nothing unless overridden.
class BaseDeviceStateListener : public api::IDeviceStateListener {
public:
    explicit BaseDeviceStateListener(api::IDevice* device);
    ~BaseDeviceStateListener() override;
    BaseDeviceStateListener(const BaseDeviceStateListener&) = delete;
    BaseDeviceStateListener& operator=(const BaseDeviceStateListener&) = delete;

    void onDeviceLost(api::IDevice* device) override {}
    void onDeviceRestored(api::IDevice* device) override {}

    api::IDevice* device;
};

} // namespace F2::renderer::shared
