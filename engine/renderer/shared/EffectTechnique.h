#pragma once

#include "engine/renderer/api/IEffectTechnique.h"
#include "engine/renderer/shared/EffectPass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::shared {

class EffectData;

class EffectTechnique : public api::IEffectTechnique {
public:
    EffectTechnique(EffectData* owner, std::string name);
    ~EffectTechnique() override;
    EffectTechnique(const EffectTechnique&) = delete;
    EffectTechnique& operator=(const EffectTechnique&) = delete;

    unsigned passCount() const override;
    api::IEffectPass* passByName(const std::string& name) const override;
    api::IEffectPass* passByIndex(unsigned index) const override;
    api::IEffectPass* defaultPass() const override;

    const std::string& name() const { return m_name; }
    EffectData* owner() const { return m_owner; }
    // The typed lookup, for the back-ends and tests.
    EffectPass* pass(unsigned index) const;

    void addPass(std::unique_ptr<EffectPass> pass);
    void setDefault();
    void selectDefaultPass(EffectPass* pass);

private:
    EffectData* m_owner;
    std::vector<std::unique_ptr<EffectPass>> m_passes;
    std::uint32_t m_defaultPass = 0;
    std::string m_name;
};

} // namespace F2::renderer::shared
