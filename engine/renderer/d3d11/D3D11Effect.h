#pragma once

#include "engine/renderer/shared/DeviceEffect.h"

namespace F2::renderer::D3D11 {

class D3D11Device;

// An effect of the Direct3D 11 device.
class D3D11Effect : public shared::DeviceEffect {
public:
    // Registers with the device and runs the script; null (the object already gone) when the script gave no
    // content.
    static D3D11Effect* create(D3D11Device* device, const std::string& name,
                               const api::EffectDefinitions& definitions);

    D3D11Effect(D3D11Device* device, std::string name, api::EffectDefinitions definitions);
};

} // namespace F2::renderer::D3D11
