#pragma once

#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/IGpuUnknown.h"

#include <cstddef>

// The Direct3D 9 side of the GPU layer: a device with a lost/reset cycle, render and sampler
// states, vertex declarations, surfaces and a constant register file per shader stage. It is
// built over the installed engine's devices (Gpu9.cpp), so it draws on the GL engine and logs
// and takes scripted results on the record engine. Only the calls the Direct3D 9 back-end makes
// exist. Every create call returns its object with one reference in *out (null on failure);
// objects keep what they need of their device alive.
//
// Shaders are compiled shader containers (ShaderContainer.h) whose constants live in one
// uniform block per stage: a vec4 array of kVertexShaderRegisters9 or kPixelShaderRegisters9
// registers at constant-buffer slot 0, which the set*ShaderConstantF calls fill.
namespace F2::renderer::gpu {

class IGpu9Device;

class IGpu9Surface : public IGpuUnknown {
public:
    virtual GpuStatus getDesc(SurfaceDesc9* desc) = 0;
    // rect null: the whole surface.
    virtual GpuStatus lockRect(LockedRect9* locked, const Rect* rect, std::uint32_t flags) = 0;
    virtual GpuStatus unlockRect() = 0;
};

class IGpu9Texture : public IGpuUnknown {
public:
    virtual std::uint32_t levelCount() const = 0;
    virtual GpuStatus getSurfaceLevel(std::uint32_t level, IGpu9Surface** out) = 0;
    virtual GpuStatus lockRect(std::uint32_t level, LockedRect9* locked, const Rect* rect,
                               std::uint32_t flags) = 0;
    virtual GpuStatus unlockRect(std::uint32_t level) = 0;
    // Builds the lower levels of a texture made with Usage9::AUTOGENMIPMAP; nothing otherwise.
    virtual void generateMipSubLevels() = 0;
};

// Vertex and index buffers. size 0 locks from offset to the end.
class IGpu9VertexBuffer : public IGpuUnknown {
public:
    virtual GpuStatus lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    virtual GpuStatus unlock() = 0;
};

class IGpu9IndexBuffer : public IGpuUnknown {
public:
    virtual GpuStatus lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
    virtual GpuStatus unlock() = 0;
};

class IGpu9VertexDeclaration : public IGpuUnknown {};
class IGpu9VertexShader : public IGpuUnknown {};
class IGpu9PixelShader : public IGpuUnknown {};

class IGpu9Device : public IGpuUnknown {
public:
    virtual GpuStatus getDeviceCaps(DeviceCaps9* caps) = 0;
    // Shows the back buffer on the device window (or on `window` when given). deviceLost while
    // the device is lost.
    virtual GpuStatus present(WindowHandle window) = 0;
    // ok; deviceLost while the device cannot be reset yet; deviceNotReset once it can.
    virtual GpuStatus testCooperativeLevel() = 0;
    // Remakes the back buffers and returns every state to its default. invalidCall while any
    // resource of the default pool (the back buffer and depth surfaces included) is still held.
    virtual GpuStatus reset(PresentParameters9* parameters) = 0;

    virtual GpuStatus createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, Format9 format, Pool9 pool, IGpu9Texture** out) = 0;
    virtual GpuStatus createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                         Pool9 pool, IGpu9VertexBuffer** out) = 0;
    virtual GpuStatus createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format9 format, Pool9 pool,
                                        IGpu9IndexBuffer** out) = 0;
    // elements end with kDeclEnd9.
    virtual GpuStatus createVertexDeclaration(const VertexElement9* elements,
                                              IGpu9VertexDeclaration** out) = 0;
    virtual GpuStatus createRenderTarget(std::uint32_t width, std::uint32_t height, Format9 format,
                                         MultiSample9 multiSample, std::uint32_t quality, bool lockable,
                                         IGpu9Surface** out) = 0;
    virtual GpuStatus createOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format9 format,
                                                  Pool9 pool, IGpu9Surface** out) = 0;
    virtual GpuStatus createVertexShader(const void* code, std::size_t size, IGpu9VertexShader** out) = 0;
    virtual GpuStatus createPixelShader(const void* code, std::size_t size, IGpu9PixelShader** out) = 0;

    // The surfaces bound now (notFound for none); they add a reference.
    virtual GpuStatus getRenderTarget(std::uint32_t index, IGpu9Surface** out) = 0;
    virtual GpuStatus getDepthStencilSurface(IGpu9Surface** out) = 0;
    // Copies a render target into a system-memory surface of the same size and format.
    virtual GpuStatus getRenderTargetData(IGpu9Surface* renderTarget, IGpu9Surface* destination) = 0;
    // Whole surfaces only: resolves a multisampled one or copies one of the same size.
    virtual GpuStatus stretchRect(IGpu9Surface* source, const Rect* sourceRect, IGpu9Surface* destination,
                                  const Rect* destinationRect, TextureFilter9 filter) = 0;

    virtual GpuStatus beginScene() = 0;
    virtual GpuStatus endScene() = 0;
    // Binding render target 0 resets the viewport and the scissor rectangle to its size.
    virtual GpuStatus setRenderTarget(std::uint32_t index, IGpu9Surface* surface) = 0;
    virtual GpuStatus setDepthStencilSurface(IGpu9Surface* surface) = 0;
    virtual GpuStatus setViewport(const Viewport9* viewport) = 0;
    virtual GpuStatus setScissorRect(const Rect* rect) = 0;
    // Clears the viewport (within the scissor rectangle while the scissor test is on) of every
    // bound target; rects are not supported (count must be 0). color is 0xAARRGGBB.
    virtual GpuStatus clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                            float z, std::uint32_t stencil) = 0;
    virtual GpuStatus setRenderState(RenderState9 state, std::uint32_t value) = 0;
    virtual GpuStatus setSamplerState(std::uint32_t sampler, SamplerState9 type, std::uint32_t value) = 0;
    virtual GpuStatus setTexture(std::uint32_t stage, IGpu9Texture* texture) = 0;
    virtual GpuStatus setStreamSource(std::uint32_t stream, IGpu9VertexBuffer* buffer, std::uint32_t offset,
                                      std::uint32_t stride) = 0;
    virtual GpuStatus setIndices(IGpu9IndexBuffer* buffer) = 0;
    virtual GpuStatus setVertexDeclaration(IGpu9VertexDeclaration* declaration) = 0;
    virtual GpuStatus setVertexShader(IGpu9VertexShader* shader) = 0;
    virtual GpuStatus setPixelShader(IGpu9PixelShader* shader) = 0;
    // count registers of four floats from register start.
    virtual GpuStatus setVertexShaderConstantF(std::uint32_t start, const float* data,
                                               std::uint32_t count) = 0;
    virtual GpuStatus setPixelShaderConstantF(std::uint32_t start, const float* data,
                                              std::uint32_t count) = 0;
    // Inside a scene only. Fans are not offered by the device layer below: invalidCall.
    virtual GpuStatus drawPrimitive(PrimitiveType9 type, std::uint32_t startVertex,
                                    std::uint32_t primitiveCount) = 0;
    virtual GpuStatus drawIndexedPrimitive(PrimitiveType9 type, std::int32_t baseVertex,
                                           std::uint32_t minIndex, std::uint32_t vertexCount,
                                           std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;
};

// The object that makes devices (what Direct3DCreate9 answers).
class IGpu9 : public IGpuUnknown {
public:
    virtual GpuStatus checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType9 type, Format9 format,
                                                 bool windowed, MultiSample9 multiSample,
                                                 std::uint32_t* qualityLevels) = 0;
    virtual GpuStatus checkDeviceType(std::uint32_t adapter, DeviceType9 type, Format9 adapterFormat,
                                      Format9 backBufferFormat, bool windowed) = 0;
    virtual GpuStatus checkDeviceFormat(std::uint32_t adapter, DeviceType9 type, Format9 adapterFormat,
                                        std::uint32_t usage, ResourceType9 resourceType, Format9 format) = 0;
    virtual GpuStatus createDevice(std::uint32_t adapter, DeviceType9 type, WindowHandle focusWindow,
                                   std::uint32_t behaviour, PresentParameters9* parameters,
                                   IGpu9Device** out) = 0;
    virtual GpuStatus getAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                           AdapterIdentifier9* identifier) = 0;
};

} // namespace F2::renderer::gpu
