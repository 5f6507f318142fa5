#pragma once

#include "engine/renderer/api/Forward.h"

namespace F2::renderer::api {

// One pipeline configuration of an effect: shaders, layouts and states.
class IEffectPass {
public:
    virtual ~IEffectPass() = default;
    virtual IBlendState* blendState() const = 0;
    virtual IDepthStencilState* depthStencilState() const = 0;
    virtual IRasterizerState* rasterizerState() const = 0;
    // The device's default sampler state for slots the pass never set.
    virtual ISamplerState* samplerState(unsigned slot) const = 0;
};

} // namespace F2::renderer::api
