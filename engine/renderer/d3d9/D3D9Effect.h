#pragma once

#include "engine/renderer/shared/DeviceEffect.h"

namespace F2::renderer::D3D9 {

class D3D9Device;

// An effect of the Direct3D 9 device.
class D3D9Effect : public shared::DeviceEffect {
public:
    // Registers with the device and runs the script; null (the object already gone) when the script gave no
    // content.
    static D3D9Effect* create(D3D9Device* device, const std::string& name,
                              const api::EffectDefinitions& definitions);

    D3D9Effect(D3D9Device* device, std::string name, api::EffectDefinitions definitions);
};

} // namespace F2::renderer::D3D9
