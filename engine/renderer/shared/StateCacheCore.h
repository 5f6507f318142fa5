#pragma once

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IEffectPass.h"
#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/shared/CommandRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace F2::renderer::shared {

// What the state caches of both back-ends share: the current bindings, the comparison that skips a device
// call which would change nothing, the change counters, record dispatch and the forgetting of destroyed
// objects. Backend names the back-end's classes; its StateCache derives from this core, adds the records
// of its own (scenes, constant buffers) and clear, and makes the device calls in these hooks:
//   bool bindFramebuffer(Framebuffer*)                 never null
//   void applyViewport(left, top, right, bottom)
//   void applyScissor(left, top, right, bottom)        the device rectangle, rows downward
//   bool applyBlendState(BlendState*), applyDepthStencilState(DepthStencilState*),
//        applyRasterizerState(RasterizerState*), applySamplerState(SamplerState*, stage)
//                                                      null is passed on; the previous object is current
//   void setStencilReferences(DepthStencilState*, front, back, frontChanged, backChanged)
//   bool applyShaders(VertexShader*, PixelShader*)     sets those that differ from the current ones
//   void unbindShaders()
//   bool bindVertexBuffer(slot, api::IBuffer*, stride), then applyLayout(layout) after each buffer
//   bool applyTexture(Image*, stage), applyIndexBuffer(Buffer*)    null unbinds
//   bool drawPrimitives(topology, first, count), drawIndexedPrimitives(topology, first, count)
// A hook answering false has been refused by the device (and logged): the binding is not remembered and
// not counted, so the next record that brings the same object tries again.
template <class Backend> class StateCacheCore : public CommandExecutor {
public:
    using Device = typename Backend::Device;
    using BlendState = typename Backend::BlendState;
    using DepthStencilState = typename Backend::DepthStencilState;
    using RasterizerState = typename Backend::RasterizerState;
    using SamplerState = typename Backend::SamplerState;
    using Image = typename Backend::Image;
    using Buffer = typename Backend::Buffer;
    using Framebuffer = typename Backend::Framebuffer;
    using VertexStream = typename Backend::VertexStream;
    using VertexShader = typename Backend::VertexShader;
    using PixelShader = typename Backend::PixelShader;

    static constexpr std::uint32_t kStages = 8;

    // Takes the device's default state objects as current without applying them.
    explicit StateCacheCore(Device* device);

    void execute(const FramebufferCommand& record) override;
    void execute(const ViewportCommand& r) override { setViewport(r.left, r.top, r.right, r.bottom); }
    void execute(const ClearCommand& r) override {
        self().clear(r.color, r.depth, r.stencil, r.clearColor, r.clearDepthStencil);
    }
    void execute(const ScissorCommand& r) override { setScissor(r.left, r.bottom, r.right, r.top); }
    void execute(const BlendStateCommand& record) override;
    void execute(const DepthStencilStateCommand& record) override;
    void execute(const RasterizerStateCommand& record) override;
    void execute(const SamplerStateCommand& record) override;
    void execute(const ShadersCommand& record) override;
    void execute(const VertexStreamCommand& record) override;
    void execute(const TextureCommand& record) override;
    void execute(const IndexBufferCommand& record) override;
    void execute(const UpdateBufferCommand& r) override {
        if (r.buffer)
            r.buffer->update(r.offset, r.size, r.data);
    }
    void execute(const GenerateMipmapsCommand& record) override;
    void execute(const DrawCommand& r) override { draw(r.topology, r.firstVertex, r.vertexCount); }
    void execute(const DrawIndexedCommand& r) override {
        drawIndexed(r.topology, r.firstIndex, r.indexCount);
    }

    void setFramebuffer(Framebuffer* framebuffer) {
        change(m_framebuffer, framebuffer, m_statistics.framebufferChanges,
               [&] { return !framebuffer || self().bindFramebuffer(framebuffer); });
    }
    Framebuffer* framebuffer() const { return m_framebuffer; }
    void setViewport(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        const std::array<std::int32_t, 4> rect{left, top, right, bottom};
        if (rect == m_viewport)
            return;
        m_viewport = rect;
        self().applyViewport(left, top, right, bottom);
    }
    // Rows counted upward from the bottom of the last viewport.
    void setScissor(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top) {
        const std::array<std::int32_t, 4> rect{left, bottom, right, top};
        if (rect == m_scissor)
            return;
        m_scissor = rect;
        const std::int32_t viewportBottom = m_viewport[3];
        self().applyScissor(left, viewportBottom - top, right, viewportBottom - bottom);
    }
    void setBlendState(BlendState* state) {
        change(m_blend, state, m_statistics.blendStateChanges, [&] { return self().applyBlendState(state); });
    }
    void setDepthStencilState(DepthStencilState* state, std::int32_t frontReference,
                              std::int32_t backReference, bool frontChanged, bool backChanged) {
        if (state)
            self().setStencilReferences(state, frontReference, backReference, frontChanged, backChanged);
        change(m_depthStencil, state, m_statistics.depthStencilStateChanges,
               [&] { return self().applyDepthStencilState(state); });
    }
    void setRasterizerState(RasterizerState* state) {
        change(m_rasterizer, state, m_statistics.rasterizerStateChanges,
               [&] { return self().applyRasterizerState(state); });
    }
    void setSamplerState(SamplerState* state, std::uint32_t stage) {
        if (stage < kStages)
            change(m_samplers[stage], state, m_statistics.samplerStateChanges,
                   [&] { return self().applySamplerState(state, stage); });
    }
    // False when the device refused a shader.
    bool setShaders(VertexShader* vertexShader, PixelShader* pixelShader) {
        if (vertexShader == m_vertexShader && pixelShader == m_pixelShader)
            return true;
        if (!self().applyShaders(vertexShader, pixelShader))
            return false;
        m_vertexShader = vertexShader;
        m_pixelShader = pixelShader;
        ++m_statistics.shaderChanges;
        return true;
    }
    void setVertexStream(VertexStream* stream);
    // Answers whether the stage exists.
    bool setTexture(Image* image, std::uint32_t stage) {
        if (stage >= kStages)
            return false;
        change(m_textures[stage], image, m_statistics.textureChanges,
               [&] { return self().applyTexture(image, stage); });
        return true;
    }
    void setIndexBuffer(Buffer* buffer) {
        change(m_indexBuffer, buffer, m_statistics.indexBufferChanges,
               [&] { return !buffer || self().applyIndexBuffer(buffer); });
    }
    void generateMipmaps(Image* image);
    void draw(api::PrimitiveTopology topology, std::uint32_t firstVertex, std::uint32_t vertexCount) {
        if (self().drawPrimitives(topology, firstVertex, vertexCount))
            m_statistics.countDraw(topology, vertexCount);
    }
    void drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex, std::uint32_t indexCount);

    // Destroyed objects are forgotten so that a new object at the same address is never taken for a
    // bound one.
    void forgetBuffer(const Buffer* buffer) {
        if (buffer && m_indexBuffer == buffer) {
            m_indexBuffer = nullptr;
            ++m_statistics.indexBufferChanges;
        }
    }
    void forgetStream(const VertexStream* stream) {
        if (stream && m_stream == stream)
            m_stream = nullptr;
    }
    void forgetImage(const Image* image) {
        if (!image)
            return;
        const auto same = [image](const Image* bound) { return bound == image; };
        std::replace_if(m_textures.begin(), m_textures.end(), same, nullptr);
        std::replace_if(m_savedImages.begin(), m_savedImages.end(), same, nullptr);
    }
    void forgetShaders(VertexShader* vertexShader, PixelShader* pixelShader) {
        if (vertexShader == m_vertexShader && pixelShader == m_pixelShader) {
            self().unbindShaders();
            m_vertexShader = nullptr;
            m_pixelShader = nullptr;
        }
    }
    void forgetFramebuffer(const Framebuffer* framebuffer) {
        if (framebuffer && m_framebuffer == framebuffer)
            m_framebuffer = nullptr;
    }

    api::DrawStatistics& statistics() { return m_statistics; }
    BlendState* blendState() const { return m_blend; }
    DepthStencilState* depthStencilState() const { return m_depthStencil; }
    RasterizerState* rasterizerState() const { return m_rasterizer; }
    SamplerState* samplerState(std::uint32_t stage) const { return m_samplers[stage]; }
    Image* texture(std::uint32_t stage) const { return m_textures[stage]; }
    Buffer* indexBuffer() const { return m_indexBuffer; }
    VertexStream* vertexStream() const { return m_stream; }

protected:
    using Derived = typename Backend::StateCache;
    Derived& self() { return static_cast<Derived&>(*this); }
    // Makes next current unless it is already or apply() answers that the device refused it; counts the
    // change.
    template <class Object, class Apply>
    void change(Object*& current, Object* next, std::uint32_t& changes, Apply&& apply) {
        if (next == current || !apply())
            return;
        current = next;
        ++changes;
    }

    Device* m_device;
    BlendState* m_blend = nullptr;
    DepthStencilState* m_depthStencil = nullptr;
    RasterizerState* m_rasterizer = nullptr;
    std::array<SamplerState*, kStages> m_samplers{};
    std::array<Image*, kStages> m_textures{};
    std::vector<Image*> m_savedImages;
    Buffer* m_indexBuffer = nullptr;
    Framebuffer* m_framebuffer = nullptr;
    VertexShader* m_vertexShader = nullptr;
    PixelShader* m_pixelShader = nullptr;
    VertexStream* m_stream = nullptr;
    std::array<std::int32_t, 4> m_scissor{0, 0, 0, 0};    // left, bottom, right, top as recorded
    std::array<std::int32_t, 4> m_viewport{-1, -1, 0, 0}; // left, top, right, bottom
    api::DrawStatistics m_statistics;
};

// The members below use Backend's classes whole: they are instantiated once, in the back-end's state cache
// source.

template <class Backend>
StateCacheCore<Backend>::StateCacheCore(Device* device)
    : m_device(device) {
    api::BlendDescription blend;
    api::DepthStencilDescription depthStencil;
    depthStencil.depth.func = api::ComparisonFunc::less_equal;
    api::RasterizerDescription rasterizer;
    rasterizer.cull_mode = api::CullMode::back;
    rasterizer.flags = api::front_ccw;
    m_blend = static_cast<BlendState*>(device->createBlendState(blend));
    m_depthStencil = static_cast<DepthStencilState*>(device->createDepthStencilState(depthStencil));
    m_rasterizer = static_cast<RasterizerState*>(device->createRasterizerState(rasterizer));
    m_samplers.fill(static_cast<SamplerState*>(device->createSamplerState(api::SamplerDescription{})));
}

template <class Backend> void StateCacheCore<Backend>::execute(const FramebufferCommand& record) {
    setFramebuffer(dynamic_cast<Framebuffer*>(record.framebuffer));
}

template <class Backend> void StateCacheCore<Backend>::execute(const BlendStateCommand& record) {
    setBlendState(static_cast<BlendState*>(record.state));
}

template <class Backend> void StateCacheCore<Backend>::execute(const DepthStencilStateCommand& record) {
    setDepthStencilState(static_cast<DepthStencilState*>(record.state), record.frontReference,
                         record.backReference, record.frontChanged, record.backChanged);
}

template <class Backend> void StateCacheCore<Backend>::execute(const RasterizerStateCommand& record) {
    setRasterizerState(static_cast<RasterizerState*>(record.state));
}

template <class Backend> void StateCacheCore<Backend>::execute(const SamplerStateCommand& record) {
    setSamplerState(dynamic_cast<SamplerState*>(record.state), record.stage);
}

template <class Backend> void StateCacheCore<Backend>::execute(const ShadersCommand& record) {
    if (auto* pass = dynamic_cast<typename Backend::PassBinding*>(record.pass))
        setShaders(pass->vertexShader(), pass->pixelShader());
}

template <class Backend> void StateCacheCore<Backend>::execute(const VertexStreamCommand& record) {
    setVertexStream(static_cast<VertexStream*>(record.source));
}

template <class Backend> void StateCacheCore<Backend>::execute(const TextureCommand& record) {
    if (auto* image = dynamic_cast<Image*>(record.image))
        image->bindToStage(record.stage);
    else
        setTexture(nullptr, record.stage);
}

template <class Backend> void StateCacheCore<Backend>::execute(const IndexBufferCommand& record) {
    setIndexBuffer(dynamic_cast<Buffer*>(record.buffer));
}

template <class Backend> void StateCacheCore<Backend>::execute(const GenerateMipmapsCommand& record) {
    generateMipmaps(dynamic_cast<Image*>(record.image));
}

template <class Backend> void StateCacheCore<Backend>::setVertexStream(VertexStream* stream) {
    if (stream == m_stream)
        return;
    if (!stream) {
        m_stream = nullptr;
        return;
    }
    auto* layout = stream->layout();
    const auto& buffers = stream->buffers();
    for (std::uint32_t slot = 0; slot < buffers.size(); ++slot) {
        if (!self().bindVertexBuffer(slot, buffers[slot], layout ? layout->slotStride(slot) : 0))
            return;
        if (layout)
            self().applyLayout(layout);
    }
    m_stream = stream;
    ++m_statistics.vertexStreamChanges;
}

template <class Backend> void StateCacheCore<Backend>::generateMipmaps(Image* image) {
    m_savedImages.push_back(m_textures[0]);
    if (image && image->bindToStage(0))
        image->generateMipmaps();
    Image* saved = m_savedImages.back();
    m_savedImages.pop_back();
    setTexture(saved, 0);
}

template <class Backend>
void StateCacheCore<Backend>::drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                                          std::uint32_t indexCount) {
    // The stream may have been drawn last with another index buffer; a refused one is only logged.
    if (m_stream && m_stream->lastIndexBuffer() != m_indexBuffer && self().applyIndexBuffer(m_indexBuffer)) {
        m_stream->setLastIndexBuffer(m_indexBuffer);
        ++m_statistics.indexBufferChanges;
    }
    if (self().drawIndexedPrimitives(topology, firstIndex, indexCount))
        m_statistics.countDraw(topology, indexCount);
}

} // namespace F2::renderer::shared
