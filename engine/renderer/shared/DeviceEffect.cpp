#include "engine/renderer/shared/DeviceEffect.h"

#include "engine/renderer/shared/DeviceBase.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectLoader.h"

#include <utility>

namespace F2::renderer::shared {

DeviceEffect::DeviceEffect(DeviceBase* device, EffectLoader* loader, std::string name,
                           api::EffectDefinitions definitions)
    : DeviceResource(device)
    , m_name(std::move(name))
    , m_definitions(std::move(definitions)) {
    if (device == nullptr)
        return;
    device->registerResource(this, true);
    if (loader)
        m_content = loader->loadEffect(m_name, m_definitions);
}

DeviceEffect::~DeviceEffect() {
    if (device() != nullptr)
        device()->removeEffect(this);
    m_content.reset();
}

unsigned DeviceEffect::techniqueCount() const {
    return m_content ? m_content->techniqueCount() : 0;
}

api::IEffectTechnique* DeviceEffect::techniqueByName(const std::string& name) const {
    return m_content ? m_content->techniqueByName(name) : nullptr;
}

api::IEffectTechnique* DeviceEffect::techniqueByIndex(unsigned index) const {
    return m_content ? m_content->techniqueByIndex(index) : nullptr;
}

api::IEffectTechnique* DeviceEffect::defaultTechnique() const {
    return m_content ? m_content->defaultTechnique() : nullptr;
}

} // namespace F2::renderer::shared
