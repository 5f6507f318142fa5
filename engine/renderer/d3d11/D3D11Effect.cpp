#include "engine/renderer/d3d11/D3D11Effect.h"

#include "engine/renderer/d3d11/D3D11Device.h"

#include <utility>

namespace F2::renderer::D3D11 {

D3D11Effect* D3D11Effect::create(D3D11Device* device, const std::string& name,
                                 const api::EffectDefinitions& definitions) {
    return keepWithContent(new D3D11Effect(device, name, definitions));
}

D3D11Effect::D3D11Effect(D3D11Device* device, std::string name, api::EffectDefinitions definitions)
    : shared::DeviceEffect(device, device ? device->effectLoader() : nullptr, std::move(name),
                           std::move(definitions)) {}

} // namespace F2::renderer::D3D11
