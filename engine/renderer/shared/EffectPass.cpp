#include "engine/renderer/shared/EffectPass.h"

#include "engine/renderer/shared/EffectTechnique.h"

#include <utility>

namespace F2::renderer::shared {

EffectPass::EffectPass(std::string name, api::EffectDefinitions effectDefinitions)
    : m_name(std::move(name))
    , m_effectDefinitions(std::move(effectDefinitions)) {}

void EffectPass::setDefault() {
    m_default = true;
    if (m_technique != nullptr) {
        m_technique->selectDefaultPass(this);
    }
}

void EffectPass::setTechnique(EffectTechnique* technique) {
    m_technique = technique;
    if (m_default && m_technique != nullptr) {
        m_technique->selectDefaultPass(this);
    }
}

} // namespace F2::renderer::shared
