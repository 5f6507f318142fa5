#pragma once

#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/gpu/IGpuUnknown.h"

// The objects a device creates: resources, their views, state objects and
// shaders. Each is reference counted and keeps its device alive.
namespace F2::renderer::gpu {

class IGpuResource : public IGpuUnknown {
public:
    virtual ResourceDimension dimension() const = 0;
};

class IGpuTexture2D : public IGpuResource {
public:
    virtual void getDesc(Texture2DDesc* desc) const = 0;
};

class IGpuBuffer : public IGpuResource {
public:
    virtual void getDesc(BufferDesc* desc) const = 0;
};

class IGpuView : public IGpuUnknown {
public:
    // Adds a reference to the resource handed out.
    virtual void getResource(IGpuResource** resource) const = 0;
};

class IGpuShaderResourceView : public IGpuView {
public:
    virtual void getDesc(ShaderResourceViewDesc* desc) const = 0;
};

class IGpuRenderTargetView : public IGpuView {
public:
    virtual void getDesc(RenderTargetViewDesc* desc) const = 0;
};

class IGpuDepthStencilView : public IGpuView {
public:
    virtual void getDesc(DepthStencilViewDesc* desc) const = 0;
};

class IGpuBlendState : public IGpuUnknown {
public:
    virtual void getDesc(BlendDesc* desc) const = 0;
};

class IGpuDepthStencilState : public IGpuUnknown {
public:
    virtual void getDesc(DepthStencilDesc* desc) const = 0;
};

class IGpuRasterizerState : public IGpuUnknown {
public:
    virtual void getDesc(RasterizerDesc* desc) const = 0;
};

class IGpuSamplerState : public IGpuUnknown {
public:
    virtual void getDesc(SamplerDesc* desc) const = 0;
};

class IGpuVertexShader : public IGpuUnknown {};
class IGpuPixelShader : public IGpuUnknown {};
class IGpuInputLayout : public IGpuUnknown {};

} // namespace F2::renderer::gpu
