#pragma once

#include "engine/renderer/shared/DeviceDebugInterface.h"

namespace F2::renderer::D3D9 {

class D3D9Device;

// The debug hooks of the Direct3D 9 device.
class D3D9DebugInterface : public shared::DeviceDebugInterface {
public:
    explicit D3D9DebugInterface(D3D9Device* device)
        : m_device(device) {}

    D3D9Device* device() const { return m_device; }

private:
    D3D9Device* m_device;
};

} // namespace F2::renderer::D3D9
