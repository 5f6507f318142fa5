#include "engine/renderer/d3d9/D3D9Effect.h"

#include "engine/renderer/d3d9/D3D9Device.h"

#include <utility>

namespace F2::renderer::D3D9 {

D3D9Effect* D3D9Effect::create(D3D9Device* device, const std::string& name,
                               const api::EffectDefinitions& definitions) {
    return keepWithContent(new D3D9Effect(device, name, definitions));
}

D3D9Effect::D3D9Effect(D3D9Device* device, std::string name, api::EffectDefinitions definitions)
    : shared::DeviceEffect(device, device ? device->effectLoader() : nullptr, std::move(name),
                           std::move(definitions)) {}

} // namespace F2::renderer::D3D9
