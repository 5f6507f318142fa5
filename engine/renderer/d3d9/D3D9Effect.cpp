#include "engine/renderer/d3d9/D3D9Effect.h"

#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectLoader.h"

namespace F2::renderer::D3D9 {

D3D9Effect* D3D9Effect::create(D3D9Device* device, const std::string& name,
                               const api::EffectDefinitions& definitions) {
    auto* effect = new D3D9Effect(device, name, definitions);
    if (!effect->m_content) {
        effect->release();
        return nullptr;
    }
    return effect;
}

D3D9Effect::D3D9Effect(D3D9Device* device, std::string name, api::EffectDefinitions definitions)
    : shared::DeviceResource(device)
    , m_name(std::move(name))
    , m_definitions(std::move(definitions)) {
    device->registerResource(this, true);
    if (auto* loader = device->effectLoader())
        m_content = loader->loadEffect(m_name, m_definitions);
}

D3D9Effect::~D3D9Effect() {
    device()->removeEffect(this);
    m_content.reset();
}

unsigned D3D9Effect::techniqueCount() const {
    return m_content ? m_content->techniqueCount() : 0;
}

api::IEffectTechnique* D3D9Effect::techniqueByName(const std::string& name) const {
    return m_content ? m_content->techniqueByName(name) : nullptr;
}

api::IEffectTechnique* D3D9Effect::techniqueByIndex(unsigned index) const {
    return m_content ? m_content->techniqueByIndex(index) : nullptr;
}

api::IEffectTechnique* D3D9Effect::defaultTechnique() const {
    return m_content ? m_content->defaultTechnique() : nullptr;
}

} // namespace F2::renderer::D3D9
