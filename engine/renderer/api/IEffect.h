#pragma once

#include "engine/renderer/api/Forward.h"

#include <string>

namespace F2::renderer::api {

// A named collection of techniques, made by the device from an effect script.
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual unsigned techniqueCount() const = 0;
    virtual IEffectTechnique* techniqueByName(const std::string& name) const = 0;
    virtual IEffectTechnique* techniqueByIndex(unsigned index) const = 0;
    virtual IEffectTechnique* defaultTechnique() const = 0;
};

} // namespace F2::renderer::api
