#pragma once

#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <memory>
#include <string>

namespace F2::renderer::shared {

class EffectData;
class EffectLoader;

// An effect as a device resource: its content is what the effect script built. Each back-end's effect class
// is this one made with its device.
class DeviceEffect : public DeviceResource, public api::IEffect {
public:
    ~DeviceEffect() override;

    std::uint32_t getResourceType() const override { return 0; }
    bool keepsContent() const override { return true; }

    unsigned techniqueCount() const override;
    api::IEffectTechnique* techniqueByName(const std::string& name) const override;
    api::IEffectTechnique* techniqueByIndex(unsigned index) const override;
    api::IEffectTechnique* defaultTechnique() const override;

    const std::string& name() const { return m_name; }
    const api::EffectDefinitions& definitions() const { return m_definitions; }
    EffectData* content() const { return m_content.get(); }

protected:
    // Registers with the device and runs the script through the loader; without a device it does neither.
    DeviceEffect(DeviceBase* device, EffectLoader* loader, std::string name,
                 api::EffectDefinitions definitions);

    // The effect when its script gave content; otherwise null, the effect already released.
    template <class Effect> static Effect* keepWithContent(Effect* effect) {
        if (effect->content())
            return effect;
        effect->release();
        return nullptr;
    }

private:
    std::string m_name;
    api::EffectDefinitions m_definitions;
    std::unique_ptr<EffectData> m_content;
};

} // namespace F2::renderer::shared
