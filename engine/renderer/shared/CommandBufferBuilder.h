#pragma once

#include "engine/renderer/api/ICommandBufferBuilder.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::shared {

class CommandBuffer;
class DeviceBase;
class DeviceResource;

// Records only what changed since the last draw: pending state is turned into records in three flush
// groups at each draw (the first group also at end and before appending a buffer), then cleared.
class CommandBufferBuilder : public api::ICommandBufferBuilder {
public:
    struct Options {
        bool sceneRecords = false;                // begin/end scene records around primary buffers
        bool vertexStreamBeforeEffectPass = true; // order of the two within flush group 2
    };

    CommandBufferBuilder(DeviceBase* device, Options options);
    ~CommandBufferBuilder() override;
    CommandBufferBuilder(const CommandBufferBuilder&) = delete;
    CommandBufferBuilder& operator=(const CommandBufferBuilder&) = delete;

    bool isRecording() const override { return m_buffer != nullptr; }
    bool begin(bool secondary) override;
    api::ICommandBuffer* end(bool resetAfterExecution) override;

    CommandBufferBuilder& setFramebuffer(api::IFramebuffer* framebuffer) override;
    CommandBufferBuilder& setViewport(api::IFramebuffer* framebuffer) override;
    CommandBufferBuilder& setViewport(int x, int y, int width, int height) override;
    CommandBufferBuilder& setBlendState(api::IBlendState* state) override;
    CommandBufferBuilder& setDepthStencilState(api::IDepthStencilState* state) override;
    CommandBufferBuilder& setStencilReference(int reference, int faces) override;
    CommandBufferBuilder& setRasterizerState(api::IRasterizerState* state) override;
    CommandBufferBuilder& setSamplerState(unsigned stage, api::ISamplerState* state) override;
    CommandBufferBuilder& clearColor(std::uint32_t color) override;
    CommandBufferBuilder& clearDepthStencil(float depth, int stencil) override;
    CommandBufferBuilder& reserved1(std::uint32_t) override { return *this; }
    CommandBufferBuilder& reserved2(std::uint32_t, std::uint32_t) override { return *this; }
    CommandBufferBuilder& reserved3(std::uint32_t, std::uint32_t) override { return *this; }
    CommandBufferBuilder& setTexture(unsigned stage, api::IImage* image, const int* view) override;
    CommandBufferBuilder& generateMipmaps(api::IImage* image) override;
    CommandBufferBuilder& setIndexBuffer(api::IBuffer* buffer, int indexFormat) override;
    CommandBufferBuilder& setConstantBuffer(unsigned slot, api::IBuffer* buffer) override;
    CommandBufferBuilder& updateBuffer(api::IBuffer* buffer, unsigned offset, unsigned size,
                                       const void* data) override;
    CommandBufferBuilder& setVertexStream(api::IStreamSource* source) override;
    CommandBufferBuilder& retainResources(api::IResource* first, api::IResource* second, bool flag) override;
    CommandBufferBuilder& setEffectPass(api::IEffectPass* pass) override;
    CommandBufferBuilder& appendCommandBuffer(api::ICommandBuffer* other) override;
    CommandBufferBuilder& setScissor(int left, int bottom, int right, int top) override;
    CommandBufferBuilder& setTopology(api::PrimitiveTopology topology) override;
    CommandBufferBuilder& draw(unsigned firstVertex, unsigned vertexCount) override;
    CommandBufferBuilder& drawIndexed(unsigned firstIndex, unsigned indexCount) override;

    CommandBuffer* recordingBuffer() const { return m_buffer; }

private:
    void flushGroup1();
    void flushGroup2();
    void flushGroup3();
    void flushEffectPass();
    void flushVertexStream();
    void resetPending();
    void join(DeviceResource* resource);

    DeviceBase* m_device;
    Options m_options;
    CommandBuffer* m_buffer = nullptr;
    bool m_secondary = false;

    int m_viewport[4] = {-1, -1, 0, 0}; // left, top, right, bottom
    bool m_viewportChanged = false;
    api::IFramebuffer* m_framebuffer = nullptr;
    std::uint32_t m_clearColor = 0;
    float m_clearDepth = 0.0f;
    int m_clearStencil = 0;
    bool m_clearColorFlag = false;
    bool m_clearDepthStencilFlag = false;
    int m_scissor[4] = {-1, -1, 0, 0}; // left, bottom, right, top
    bool m_scissorChanged = false;
    api::IBlendState* m_blendState = nullptr;
    api::IDepthStencilState* m_depthStencilState = nullptr;
    api::IRasterizerState* m_rasterizerState = nullptr;
    int m_frontReference = 0;
    int m_backReference = 0;
    bool m_frontReferenceChanged = false;
    bool m_backReferenceChanged = false;
    std::vector<api::ISamplerState*> m_samplers;
    api::IEffectPass* m_effectPass = nullptr;
    api::IEffectPass* m_lastEffectPass = nullptr;
    api::IStreamSource* m_vertexStream = nullptr; // one reference held
    api::PrimitiveTopology m_topology = api::PrimitiveTopology::triangles;
    std::vector<api::IImage*> m_textures;  // one reference per entry
    api::IBuffer* m_indexBuffer = nullptr; // one reference held
    int m_indexFormat = 3;
    std::vector<api::IBuffer*> m_constantBuffers; // one reference per entry
};

} // namespace F2::renderer::shared
