#include "engine/renderer/shared/EffectData.h"

#include <utility>

namespace F2::renderer::shared {

EffectData::EffectData(std::string name, api::EffectDefinitions definitions)
    : m_name(std::move(name))
    , m_definitions(std::move(definitions)) {}

EffectData::~EffectData() {
    for (auto& technique : m_techniques) {
        technique.reset();
    }
}

EffectTechnique* EffectData::createTechnique(const std::string& name) {
    m_techniques.push_back(std::make_unique<EffectTechnique>(this, name));
    return m_techniques.back().get();
}

void EffectData::selectDefaultTechnique(EffectTechnique* technique) {
    m_defaultTechnique = 0;
    for (std::size_t i = 0; i < m_techniques.size(); ++i) {
        if (m_techniques[i].get() == technique) {
            m_defaultTechnique = static_cast<std::uint32_t>(i);
            return;
        }
    }
}

unsigned EffectData::techniqueCount() const {
    return static_cast<unsigned>(m_techniques.size());
}

EffectTechnique* EffectData::techniqueByName(const std::string& name) const {
    for (const auto& technique : m_techniques) {
        if (technique->name() == name) {
            return technique.get();
        }
    }
    return nullptr;
}

EffectTechnique* EffectData::techniqueByIndex(unsigned index) const {
    return index < m_techniques.size() ? m_techniques[index].get() : nullptr;
}

EffectTechnique* EffectData::defaultTechnique() const {
    return techniqueByIndex(m_defaultTechnique);
}

} // namespace F2::renderer::shared
