#include "engine/renderer/d3d9/D3D9StateCache.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/api/IEffectPass.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9Framebuffer.h"
#include "engine/renderer/d3d9/D3D9ImageBase.h"
#include "engine/renderer/d3d9/D3D9PassBinding.h"
#include "engine/renderer/d3d9/D3D9StateObjects.h"
#include "engine/renderer/d3d9/D3D9Translate.h"
#include "engine/renderer/d3d9/D3D9VertexArrayObject.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/d3d9/D3D9VertexLayout.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace F2::renderer::D3D9 {

namespace {

gpu::IGpu9IndexBuffer* nativeIndices(D3D9Buffer* buffer) {
    auto* object = static_cast<D3D9VertexBufferObject*>(buffer);
    return object ? object->nativeIndexBuffer() : nullptr;
}

// The smallest and largest of the indices.
std::pair<std::uint16_t, std::uint16_t> indexRange(const std::uint16_t* indices, std::uint32_t count) {
    std::uint16_t low = 0xFFFF;
    std::uint16_t high = 0;
    std::uint32_t i = 0;
#if defined(__SSE2__)
    if (count >= 16) {
        // Unsigned minimum and maximum through the signed ones: flip the sign bit on the way in and out.
        const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
        __m128i lows = _mm_set1_epi16(0x7FFF);
        __m128i highs = _mm_set1_epi16(static_cast<short>(0x8000));
        for (; i + 8 <= count; i += 8) {
            __m128i v;
            std::memcpy(&v, indices + i, sizeof v);
            v = _mm_xor_si128(v, bias);
            lows = _mm_min_epi16(lows, v);
            highs = _mm_max_epi16(highs, v);
        }
        alignas(16) std::uint16_t l[8], h[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), _mm_xor_si128(lows, bias));
        _mm_store_si128(reinterpret_cast<__m128i*>(h), _mm_xor_si128(highs, bias));
        low = *std::min_element(l, l + 8);
        high = *std::max_element(h, h + 8);
    }
#endif
    for (; i < count; ++i) {
        low = std::min(low, indices[i]);
        high = std::max(high, indices[i]);
    }
    return {low, high};
}

} // namespace

D3D9StateCache::D3D9StateCache(D3D9Device* device)
    : m_device(device) {
    api::BlendDescription blend;
    api::DepthStencilDescription depthStencil;
    depthStencil.depth.func = api::ComparisonFunc::less_equal;
    api::RasterizerDescription rasterizer;
    rasterizer.cull_mode = api::CullMode::back;
    rasterizer.flags = api::front_ccw;
    m_blend = static_cast<D3D9BlendState*>(device->createBlendState(blend));
    m_depthStencil = static_cast<D3D9DepthStencilState*>(device->createDepthStencilState(depthStencil));
    m_rasterizer = static_cast<D3D9RasterizerState*>(device->createRasterizerState(rasterizer));
    auto* sampler = dynamic_cast<D3D9SamplerState*>(device->createSamplerState(api::SamplerDescription{}));
    m_samplers.fill(sampler);
}

gpu::IGpu9Device* D3D9StateCache::device() const {
    return m_device->gpuDevice();
}

void D3D9StateCache::execute(const shared::BeginSceneCommand&) {
    device()->beginScene();
}

void D3D9StateCache::execute(const shared::EndSceneCommand&) {
    device()->endScene();
}

void D3D9StateCache::execute(const shared::FramebufferCommand& record) {
    setFramebuffer(dynamic_cast<D3D9Framebuffer*>(record.framebuffer));
}

void D3D9StateCache::execute(const shared::ViewportCommand& record) {
    setViewport(record.left, record.top, record.right, record.bottom);
}

void D3D9StateCache::execute(const shared::ClearCommand& record) {
    clear(record.color, record.depth, record.stencil, record.clearColor, record.clearDepthStencil);
}

void D3D9StateCache::execute(const shared::ScissorCommand& record) {
    setScissor(record.left, record.bottom, record.right, record.top);
}

void D3D9StateCache::execute(const shared::BlendStateCommand& record) {
    setBlendState(static_cast<D3D9BlendState*>(record.state));
}

void D3D9StateCache::execute(const shared::DepthStencilStateCommand& record) {
    setDepthStencilState(static_cast<D3D9DepthStencilState*>(record.state), record.frontReference,
                         record.backReference, record.frontChanged, record.backChanged);
}

void D3D9StateCache::execute(const shared::RasterizerStateCommand& record) {
    setRasterizerState(static_cast<D3D9RasterizerState*>(record.state));
}

void D3D9StateCache::execute(const shared::SamplerStateCommand& record) {
    setSamplerState(dynamic_cast<D3D9SamplerState*>(record.state), record.stage);
}

void D3D9StateCache::execute(const shared::ShadersCommand& record) {
    if (auto* pass = dynamic_cast<D3D9PassBinding*>(record.pass))
        setShaders(pass->vertexShader(), pass->pixelShader());
}

void D3D9StateCache::execute(const shared::VertexStreamCommand& record) {
    setVertexStream(static_cast<D3D9VertexArrayObject*>(record.source));
}

void D3D9StateCache::execute(const shared::TextureCommand& record) {
    if (auto* image = dynamic_cast<D3D9ImageBase*>(record.image))
        image->bindToStage(record.stage);
    else
        setTexture(nullptr, record.stage);
}

void D3D9StateCache::execute(const shared::IndexBufferCommand& record) {
    setIndexBuffer(dynamic_cast<D3D9Buffer*>(record.buffer));
}

void D3D9StateCache::execute(const shared::ConstantBufferCommand& record) {
    if (auto* pass = dynamic_cast<D3D9PassBinding*>(record.pass))
        pass->uploadConstants(record.slot, record.buffer);
}

void D3D9StateCache::execute(const shared::UpdateBufferCommand& record) {
    if (record.buffer)
        record.buffer->update(record.offset, record.size, record.data);
}

void D3D9StateCache::execute(const shared::GenerateMipmapsCommand& record) {
    generateMipmaps(dynamic_cast<D3D9ImageBase*>(record.image));
}

void D3D9StateCache::execute(const shared::DrawCommand& record) {
    draw(record.topology, record.firstVertex, record.vertexCount);
}

void D3D9StateCache::execute(const shared::DrawIndexedCommand& record) {
    drawIndexed(record.topology, record.firstIndex, record.indexCount);
}

void D3D9StateCache::setFramebuffer(D3D9Framebuffer* framebuffer) {
    if (framebuffer == m_framebuffer)
        return;
    if (framebuffer) {
        std::uint32_t index = 0;
        for (const auto& color : framebuffer->colors()) {
            if (!color.first)
                break;
            if (gpu::failed(device()->setRenderTarget(index++, color.first))) {
                LogLine(true) << "Failed SetRenderTarget";
                return;
            }
        }
        if (gpu::failed(device()->setDepthStencilSurface(framebuffer->depthStencilSurface()))) {
            LogLine(true) << "Failed SetDepthStencilSurface";
            return;
        }
    }
    m_framebuffer = framebuffer;
    ++m_statistics.framebufferChanges;
}

void D3D9StateCache::setViewport(std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom) {
    const std::array<std::int32_t, 4> rect{left, top, right, bottom};
    if (rect == m_viewport)
        return;
    m_viewport = rect;
    gpu::Viewport9 viewport;
    viewport.x = static_cast<std::uint32_t>(left);
    viewport.y = static_cast<std::uint32_t>(top);
    viewport.width = static_cast<std::uint32_t>(right - left);
    viewport.height = static_cast<std::uint32_t>(bottom - top);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    device()->setViewport(&viewport);
}

void D3D9StateCache::clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
                           bool clearDepthStencil) {
    std::uint32_t flags = 0;
    if (clearColor)
        flags |= gpu::Clear9::TARGET;
    if (clearDepthStencil)
        flags |= gpu::Clear9::ZBUFFER | gpu::Clear9::STENCIL;
    // The record's colour has red in the low byte; the platform's has blue there.
    const std::uint32_t argb = (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
    device()->clear(0, nullptr, flags, argb, depth, static_cast<std::uint32_t>(stencil));
}

void D3D9StateCache::setScissor(std::int32_t left, std::int32_t bottom, std::int32_t right,
                                std::int32_t top) {
    const std::array<std::int32_t, 4> rect{left, bottom, right, top};
    if (rect == m_scissor)
        return;
    m_scissor = rect;
    const std::int32_t viewportBottom = m_viewport[3];
    const gpu::Rect device{left, viewportBottom - top, right, viewportBottom - bottom};
    if (gpu::failed(this->device()->setScissorRect(&device)))
        LogLine(true).append("Failed to set scissors rect to ({}, {}), ({}, {})", device.left, device.top,
                             device.right, device.bottom);
}

void D3D9StateCache::setBlendState(D3D9BlendState* state) {
    if (state == m_blend || !state)
        return;
    state->apply(m_blend, device(), m_device->features());
    m_blend = state;
    ++m_statistics.blendStateChanges;
}

void D3D9StateCache::setDepthStencilState(D3D9DepthStencilState* state, std::int32_t frontReference,
                                          std::int32_t backReference, bool frontChanged, bool backChanged) {
    if (!state)
        return;
    if (frontChanged)
        state->setFrontReference(frontReference);
    if (backChanged)
        state->setBackReference(backReference);
    if (state == m_depthStencil)
        return;
    state->apply(m_depthStencil, device(), m_device->features());
    m_depthStencil = state;
    ++m_statistics.depthStencilStateChanges;
}

void D3D9StateCache::setRasterizerState(D3D9RasterizerState* state) {
    if (state == m_rasterizer || !state)
        return;
    state->apply(m_rasterizer, device());
    m_rasterizer = state;
    ++m_statistics.rasterizerStateChanges;
}

void D3D9StateCache::setSamplerState(D3D9SamplerState* state, std::uint32_t stage) {
    if (stage >= kStages || m_samplers[stage] == state || !state)
        return;
    state->apply(stage, device(), m_device->features());
    m_samplers[stage] = state;
    ++m_statistics.samplerStateChanges;
}

bool D3D9StateCache::setShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader) {
    if (vertexShader == m_vertexShader && pixelShader == m_pixelShader)
        return true;
    if (vertexShader != m_vertexShader && gpu::failed(device()->setVertexShader(vertexShader))) {
        LogLine(true) << "Failed SetVertexShader";
        return false;
    }
    if (pixelShader != m_pixelShader && gpu::failed(device()->setPixelShader(pixelShader))) {
        LogLine(true) << "Failed SetPixelShader";
        return false;
    }
    m_vertexShader = vertexShader;
    m_pixelShader = pixelShader;
    ++m_statistics.shaderChanges;
    return true;
}

void D3D9StateCache::setVertexStream(D3D9VertexArrayObject* stream) {
    if (stream == m_stream)
        return;
    if (!stream) {
        m_stream = nullptr;
        return;
    }
    D3D9VertexLayout* layout = stream->layout();
    const auto& buffers = stream->buffers();
    for (std::uint32_t index = 0; index < buffers.size(); ++index) {
        auto* buffer = dynamic_cast<D3D9VertexBufferObject*>(buffers[index]);
        const std::uint32_t stride = layout ? layout->slotStride(index) : 0;
        if (gpu::failed(device()->setStreamSource(index, buffer ? buffer->nativeVertexBuffer() : nullptr, 0,
                                                  stride))) {
            LogLine(true) << "Failed SetStreamSource";
            return;
        }
        if (layout)
            layout->apply(device());
    }
    m_stream = stream;
    ++m_statistics.vertexStreamChanges;
}

bool D3D9StateCache::bindTexture(D3D9ImageBase* image, std::uint32_t stage) {
    gpu::IGpu9Texture* native = image ? image->nativeTexture() : nullptr;
    // Unbinding cannot go wrong in a way that matters: only a real texture's failure counts.
    if (gpu::failed(device()->setTexture(stage, native)) && native) {
        LogLine(true) << "Failed SetTexture";
        return false;
    }
    m_textures[stage] = image;
    ++m_statistics.textureChanges;
    return true;
}

void D3D9StateCache::setTexture(D3D9ImageBase* image, std::uint32_t stage) {
    if (stage >= kStages || m_textures[stage] == image)
        return;
    bindTexture(image, stage);
}

void D3D9StateCache::setIndexBuffer(D3D9Buffer* buffer) {
    if (buffer == m_indexBuffer)
        return;
    if (buffer && gpu::failed(device()->setIndices(nativeIndices(buffer)))) {
        LogLine(true) << "Failed SetIndices";
        return;
    }
    m_indexBuffer = buffer;
    ++m_statistics.indexBufferChanges;
}

void D3D9StateCache::generateMipmaps(D3D9ImageBase* image) {
    m_savedImages.push_back(m_textures[0]);
    if (image && image->bindToStage(0))
        image->generateMipmaps();
    D3D9ImageBase* saved = m_savedImages.back();
    m_savedImages.pop_back();
    if (saved != m_textures[0])
        bindTexture(saved, 0);
}

void D3D9StateCache::draw(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                          std::uint32_t vertexCount) {
    if (gpu::failed(device()->drawPrimitive(toPrimitiveType9(topology), firstVertex,
                                            primitiveCount(topology, vertexCount)))) {
        LogLine(true) << "Failed to DrawPrimitive";
        return;
    }
    m_statistics.countDraw(topology, vertexCount);
}

void D3D9StateCache::drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                                 std::uint32_t indexCount) {
    if (m_stream && m_stream->lastIndexBuffer() != m_indexBuffer) {
        if (gpu::failed(device()->setIndices(nativeIndices(m_indexBuffer)))) {
            LogLine(true) << "Failed SetIndices";
        } else {
            m_stream->setLastIndexBuffer(m_indexBuffer);
            ++m_statistics.indexBufferChanges;
        }
    }
    // The vertex range the indices reach comes from the buffer's copy in memory; nothing unmaps it.
    const void* data =
        m_indexBuffer ? m_indexBuffer->map(firstIndex * 2, indexCount * 2, api::MapMode::Read) : nullptr;
    if (!data) {
        LogLine(true) << "Failed to calculate vertexes count";
        return;
    }
    const auto [low, high] = indexRange(static_cast<const std::uint16_t*>(data), indexCount);
    if (gpu::failed(device()->drawIndexedPrimitive(toPrimitiveType9(topology), 0, low,
                                                   static_cast<std::uint32_t>(high) - low + 1, firstIndex,
                                                   primitiveCount(topology, indexCount)))) {
        LogLine(true) << "Failed to DrawIndexedPrimitive";
        return;
    }
    m_statistics.countDraw(topology, indexCount);
}

void D3D9StateCache::forgetBuffer(const D3D9Buffer* buffer) {
    if (buffer && m_indexBuffer == buffer) {
        m_indexBuffer = nullptr;
        ++m_statistics.indexBufferChanges;
    }
}

void D3D9StateCache::forgetStream(const D3D9VertexArrayObject* stream) {
    if (stream && m_stream == stream)
        m_stream = nullptr;
}

void D3D9StateCache::forgetImage(const D3D9ImageBase* image) {
    if (!image)
        return;
    for (auto& bound : m_textures) {
        if (bound == image)
            bound = nullptr;
    }
    for (auto& saved : m_savedImages) {
        if (saved == image)
            saved = nullptr;
    }
}

void D3D9StateCache::forgetShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader) {
    if (vertexShader == m_vertexShader && pixelShader == m_pixelShader) {
        device()->setVertexShader(nullptr);
        device()->setPixelShader(nullptr);
        m_vertexShader = nullptr;
        m_pixelShader = nullptr;
    }
}

void D3D9StateCache::forgetFramebuffer(const D3D9Framebuffer* framebuffer) {
    if (framebuffer && m_framebuffer == framebuffer)
        m_framebuffer = nullptr;
}

} // namespace F2::renderer::D3D9
