#pragma once

#include "engine/renderer/api/Forward.h"
#include "engine/renderer/shared/EffectTechnique.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::shared {

// The content of one loaded effect: what its script built.
class EffectData {
public:
    EffectData(std::string name, api::EffectDefinitions definitions);
    ~EffectData();
    EffectData(const EffectData&) = delete;
    EffectData& operator=(const EffectData&) = delete;

    EffectTechnique* createTechnique(const std::string& name);
    void selectDefaultTechnique(EffectTechnique* technique);

    unsigned techniqueCount() const;
    EffectTechnique* techniqueByName(const std::string& name) const;
    EffectTechnique* techniqueByIndex(unsigned index) const;
    EffectTechnique* defaultTechnique() const;

    const std::string& name() const { return m_name; }
    const api::EffectDefinitions& definitions() const { return m_definitions; }
    // Expires when this content is destroyed: script handles of its techniques and passes check it.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::vector<std::unique_ptr<EffectTechnique>> m_techniques;
    std::uint32_t m_defaultTechnique = 0;
    std::string m_name;
    api::EffectDefinitions m_definitions;
    std::shared_ptr<const void> m_lifetime = std::make_shared<const char>('\0');
};

} // namespace F2::renderer::shared
