#pragma once

#include "engine/renderer/api/Forward.h"

#include <memory>
#include <string>

namespace F2::renderer::shared {

class EffectPass;

// The device's second base: makes the back-end's pass class.
class IEffectPassFactory {
public:
    virtual ~IEffectPassFactory() = default;
    virtual std::unique_ptr<EffectPass> createEffectPass(const std::string& name,
                                                         const api::EffectDefinitions& definitions) = 0;
};

} // namespace F2::renderer::shared
