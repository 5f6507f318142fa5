#pragma once

#include "engine/renderer/shared/DeviceDebugInterface.h"

namespace F2::renderer::D3D11 {

class D3D11Device;

// The debug hooks of the Direct3D 11 device.
class D3D11DebugInterface : public shared::DeviceDebugInterface {
public:
    explicit D3D11DebugInterface(D3D11Device* device)
        : m_device(device) {}

    D3D11Device* device() const { return m_device; }

private:
    D3D11Device* m_device;
};

} // namespace F2::renderer::D3D11
