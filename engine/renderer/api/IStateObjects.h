#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"

namespace F2::renderer::api {

// Immutable pipeline states, shared by every user of an equal description; compare them by pointer.

class IBlendState {
public:
    virtual ~IBlendState() = default;
    virtual const BlendDescription* description() const = 0;
};

class IDepthStencilState {
public:
    virtual ~IDepthStencilState() = default;
    virtual const DepthStencilDescription* description() const = 0;
};

class IRasterizerState {
public:
    virtual ~IRasterizerState() = default;
    virtual const RasterizerDescription* description() const = 0;
};

// The back-end sampler classes are resources as well (their resource base comes first).
class ISamplerState {
public:
    virtual ~ISamplerState() = default;
    virtual const SamplerDescription* description() const = 0;
};

} // namespace F2::renderer::api
