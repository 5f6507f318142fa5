#pragma once

#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <memory>
#include <string>

namespace F2::renderer::shared {
class EffectData;
}

namespace F2::renderer::D3D9 {

class D3D9Device;

// An effect as a device resource: its content is what the effect script built.
class D3D9Effect : public shared::DeviceResource, public api::IEffect {
public:
    // Registers with the device and runs the script; null (the object already gone) when the script gave no
    // content.
    static D3D9Effect* create(D3D9Device* device, const std::string& name,
                              const api::EffectDefinitions& definitions);

    D3D9Effect(D3D9Device* device, std::string name, api::EffectDefinitions definitions);
    ~D3D9Effect() override;

    std::uint32_t getResourceType() const override { return 0; }
    bool keepsContent() const override { return true; }

    unsigned techniqueCount() const override;
    api::IEffectTechnique* techniqueByName(const std::string& name) const override;
    api::IEffectTechnique* techniqueByIndex(unsigned index) const override;
    api::IEffectTechnique* defaultTechnique() const override;

    const std::string& name() const { return m_name; }
    shared::EffectData* content() const { return m_content.get(); }

private:
    std::string m_name;
    api::EffectDefinitions m_definitions;
    std::unique_ptr<shared::EffectData> m_content;
};

} // namespace F2::renderer::D3D9
