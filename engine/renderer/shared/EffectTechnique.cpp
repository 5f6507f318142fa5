#include "engine/renderer/shared/EffectTechnique.h"

#include "engine/renderer/shared/EffectData.h"

#include <utility>

namespace F2::renderer::shared {

EffectTechnique::EffectTechnique(EffectData* owner, std::string name)
    : m_owner(owner)
    , m_name(std::move(name)) {}

EffectTechnique::~EffectTechnique() {
    // In list order, as they were added.
    for (auto& pass : m_passes) {
        pass.reset();
    }
}

unsigned EffectTechnique::passCount() const {
    return static_cast<unsigned>(m_passes.size());
}

api::IEffectPass* EffectTechnique::passByName(const std::string& name) const {
    for (const auto& pass : m_passes) {
        if (pass->getName() == name) {
            return pass.get();
        }
    }
    return nullptr;
}

api::IEffectPass* EffectTechnique::passByIndex(unsigned index) const {
    return pass(index);
}

EffectPass* EffectTechnique::pass(unsigned index) const {
    return index < m_passes.size() ? m_passes[index].get() : nullptr;
}

api::IEffectPass* EffectTechnique::defaultPass() const {
    return pass(m_defaultPass);
}

void EffectTechnique::addPass(std::unique_ptr<EffectPass> pass) {
    if (!pass) {
        return;
    }
    EffectPass* added = pass.get();
    m_passes.push_back(std::move(pass));
    added->setTechnique(this);
}

void EffectTechnique::setDefault() {
    if (m_owner != nullptr) {
        m_owner->selectDefaultTechnique(this);
    }
}

void EffectTechnique::selectDefaultPass(EffectPass* selected) {
    bool found = false;
    for (std::size_t i = 0; i < m_passes.size(); ++i) {
        if (m_passes[i].get() == selected) {
            m_defaultPass = static_cast<std::uint32_t>(i);
            found = true;
        } else {
            m_passes[i]->clearDefaultFlag();
        }
    }
    if (!found) {
        m_defaultPass = 0;
        if (!m_passes.empty()) {
            m_passes.front()->setDefaultFlag();
        }
    }
}

} // namespace F2::renderer::shared
