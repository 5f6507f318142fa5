#include "engine/renderer/d3d11/D3D11Effect.h"

#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectLoader.h"

#include <utility>

namespace F2::renderer::D3D11 {

D3D11Effect* D3D11Effect::create(D3D11Device* device, const std::string& name,
                                 const api::EffectDefinitions& definitions) {
    auto* effect = new D3D11Effect(device, name, definitions);
    if (effect->m_content == nullptr) {
        effect->release();
        return nullptr;
    }
    return effect;
}

D3D11Effect::D3D11Effect(D3D11Device* device, std::string name, api::EffectDefinitions definitions)
    : shared::DeviceResource(device)
    , m_name(std::move(name))
    , m_definitions(std::move(definitions)) {
    if (device == nullptr) {
        return;
    }
    device->registerResource(this, true);
    if (auto* loader = device->effectLoader()) {
        m_content = loader->loadEffect(m_name, m_definitions);
    }
}

D3D11Effect::~D3D11Effect() {
    if (device() != nullptr) {
        device()->removeEffect(this);
    }
    m_content.reset();
}

unsigned D3D11Effect::techniqueCount() const {
    return m_content ? m_content->techniqueCount() : 0;
}

api::IEffectTechnique* D3D11Effect::techniqueByName(const std::string& name) const {
    return m_content ? m_content->techniqueByName(name) : nullptr;
}

api::IEffectTechnique* D3D11Effect::techniqueByIndex(unsigned index) const {
    return m_content ? m_content->techniqueByIndex(index) : nullptr;
}

api::IEffectTechnique* D3D11Effect::defaultTechnique() const {
    return m_content ? m_content->defaultTechnique() : nullptr;
}

} // namespace F2::renderer::D3D11
