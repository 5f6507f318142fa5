#pragma once

namespace F2::renderer::api {

class IDevice;

class IDeviceStateListener {
public:
    virtual ~IDeviceStateListener() = default;
    virtual void onDeviceLost(IDevice* device) = 0;
    virtual void onDeviceRestored(IDevice* device) = 0;
};

} // namespace F2::renderer::api
