#pragma once

#include "engine/renderer/api/Forward.h"

#include <string>

namespace F2::renderer::api {

class IEffectTechnique {
public:
    virtual ~IEffectTechnique() = default;
    virtual unsigned passCount() const = 0;
    // Exact, case-sensitive names; the first of equal names wins.
    virtual IEffectPass* passByName(const std::string& name) const = 0;
    virtual IEffectPass* passByIndex(unsigned index) const = 0;
    virtual IEffectPass* defaultPass() const = 0;
};

} // namespace F2::renderer::api
