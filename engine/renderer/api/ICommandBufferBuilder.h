#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"

#include <cstdint>

namespace F2::renderer::api {

class ICommandBuffer;
class IFramebuffer;
class IImage;
class IBuffer;
class IStreamSource;
class IResource;
class IEffectPass;
class IBlendState;
class IDepthStencilState;
class IRasterizerState;
class ISamplerState;

// Records pending state and draws into a command buffer. Operations returning the builder chain; those that
// write records or references only work between begin and end.
class ICommandBufferBuilder {
public:
    virtual ~ICommandBufferBuilder() = default;

    virtual bool isRecording() const = 0;
    virtual bool begin(bool secondary) = 0;
    virtual ICommandBuffer* end(bool resetAfterExecution) = 0;

    virtual ICommandBufferBuilder& setFramebuffer(IFramebuffer* framebuffer) = 0;
    virtual ICommandBufferBuilder& setViewport(IFramebuffer* framebuffer) = 0;
    virtual ICommandBufferBuilder& setViewport(int x, int y, int width, int height) = 0;
    virtual ICommandBufferBuilder& setBlendState(IBlendState* state) = 0;
    virtual ICommandBufferBuilder& setDepthStencilState(IDepthStencilState* state) = 0;
    // faces: 0 front, 1 back, 2 both.
    virtual ICommandBufferBuilder& setStencilReference(int reference, int faces) = 0;
    virtual ICommandBufferBuilder& setRasterizerState(IRasterizerState* state) = 0;
    virtual ICommandBufferBuilder& setSamplerState(unsigned stage, ISamplerState* state) = 0;
    // Red in the low byte.
    virtual ICommandBufferBuilder& clearColor(std::uint32_t color) = 0;
    virtual ICommandBufferBuilder& clearDepthStencil(float depth, int stencil) = 0;
    virtual ICommandBufferBuilder& reserved1(std::uint32_t value) = 0;
    virtual ICommandBufferBuilder& reserved2(std::uint32_t first, std::uint32_t second) = 0;
    virtual ICommandBufferBuilder& reserved3(std::uint32_t first, std::uint32_t second) = 0;
    // view: four integers, not used.
    virtual ICommandBufferBuilder& setTexture(unsigned stage, IImage* image, const int* view) = 0;
    virtual ICommandBufferBuilder& generateMipmaps(IImage* image) = 0;
    virtual ICommandBufferBuilder& setIndexBuffer(IBuffer* buffer, int indexFormat) = 0;
    virtual ICommandBufferBuilder& setConstantBuffer(unsigned slot, IBuffer* buffer) = 0;
    // The data is copied at once; the caller may reuse its memory.
    virtual ICommandBufferBuilder& updateBuffer(IBuffer* buffer, unsigned offset, unsigned size,
                                                const void* data) = 0;
    virtual ICommandBufferBuilder& setVertexStream(IStreamSource* source) = 0;
    virtual ICommandBufferBuilder& retainResources(IResource* first, IResource* second, bool flag) = 0;
    virtual ICommandBufferBuilder& setEffectPass(IEffectPass* pass) = 0;
    virtual ICommandBufferBuilder& appendCommandBuffer(ICommandBuffer* other) = 0;
    // Rows count upward from the bottom edge of the viewport.
    virtual ICommandBufferBuilder& setScissor(int left, int bottom, int right, int top) = 0;
    virtual ICommandBufferBuilder& setTopology(PrimitiveTopology topology) = 0;
    virtual ICommandBufferBuilder& draw(unsigned firstVertex, unsigned vertexCount) = 0;
    virtual ICommandBufferBuilder& drawIndexed(unsigned firstIndex, unsigned indexCount) = 0;
};

} // namespace F2::renderer::api
