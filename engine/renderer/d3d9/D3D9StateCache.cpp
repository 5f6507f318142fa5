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

gpu::IGpu9Device* D3D9StateCache::device() const {
    return m_device->gpuDevice();
}

void D3D9StateCache::execute(const shared::BeginSceneCommand&) {
    device()->beginScene();
}

void D3D9StateCache::execute(const shared::EndSceneCommand&) {
    device()->endScene();
}

void D3D9StateCache::execute(const shared::ConstantBufferCommand& record) {
    if (auto* pass = dynamic_cast<D3D9PassBinding*>(record.pass))
        pass->uploadConstants(record.slot, record.buffer);
}

bool D3D9StateCache::bindFramebuffer(D3D9Framebuffer* framebuffer) {
    std::uint32_t index = 0;
    for (const auto& color : framebuffer->colors()) {
        if (!color.first)
            break;
        if (gpu::failed(device()->setRenderTarget(index++, color.first))) {
            LogLine(true) << "Failed SetRenderTarget";
            return false;
        }
    }
    if (gpu::failed(device()->setDepthStencilSurface(framebuffer->depthStencilSurface()))) {
        LogLine(true) << "Failed SetDepthStencilSurface";
        return false;
    }
    return true;
}

void D3D9StateCache::applyViewport(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) {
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

void D3D9StateCache::applyScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) {
    const gpu::Rect rect{left, top, right, bottom};
    if (gpu::failed(device()->setScissorRect(&rect)))
        LogLine(true).append("Failed to set scissors rect to ({}, {}), ({}, {})", left, top, right, bottom);
}

bool D3D9StateCache::applyBlendState(D3D9BlendState* state) {
    if (!state)
        return false;
    state->apply(m_blend, device(), m_device->features());
    return true;
}

void D3D9StateCache::setStencilReferences(D3D9DepthStencilState* state, std::int32_t frontReference,
                                          std::int32_t backReference, bool frontChanged, bool backChanged) {
    if (frontChanged)
        state->setFrontReference(frontReference);
    if (backChanged)
        state->setBackReference(backReference);
}

bool D3D9StateCache::applyDepthStencilState(D3D9DepthStencilState* state) {
    if (!state)
        return false;
    state->apply(m_depthStencil, device(), m_device->features());
    return true;
}

bool D3D9StateCache::applyRasterizerState(D3D9RasterizerState* state) {
    if (!state)
        return false;
    state->apply(m_rasterizer, device());
    return true;
}

bool D3D9StateCache::applySamplerState(D3D9SamplerState* state, std::uint32_t stage) {
    if (!state)
        return false;
    state->apply(stage, device(), m_device->features());
    return true;
}

bool D3D9StateCache::applyShaders(gpu::IGpu9VertexShader* vertexShader, gpu::IGpu9PixelShader* pixelShader) {
    if (vertexShader != m_vertexShader && gpu::failed(device()->setVertexShader(vertexShader))) {
        LogLine(true) << "Failed SetVertexShader";
        return false;
    }
    if (pixelShader != m_pixelShader && gpu::failed(device()->setPixelShader(pixelShader))) {
        LogLine(true) << "Failed SetPixelShader";
        return false;
    }
    return true;
}

void D3D9StateCache::unbindShaders() {
    device()->setVertexShader(nullptr);
    device()->setPixelShader(nullptr);
}

bool D3D9StateCache::bindVertexBuffer(std::uint32_t slot, api::IBuffer* buffer, std::uint32_t stride) {
    auto* object = dynamic_cast<D3D9VertexBufferObject*>(buffer);
    if (gpu::failed(
            device()->setStreamSource(slot, object ? object->nativeVertexBuffer() : nullptr, 0, stride))) {
        LogLine(true) << "Failed SetStreamSource";
        return false;
    }
    return true;
}

void D3D9StateCache::applyLayout(const D3D9VertexLayout* layout) {
    layout->apply(device());
}

bool D3D9StateCache::applyTexture(D3D9ImageBase* image, std::uint32_t stage) {
    gpu::IGpu9Texture* native = image ? image->nativeTexture() : nullptr;
    // Unbinding cannot go wrong in a way that matters: only a real texture's failure counts.
    if (gpu::failed(device()->setTexture(stage, native)) && native) {
        LogLine(true) << "Failed SetTexture";
        return false;
    }
    return true;
}

bool D3D9StateCache::applyIndexBuffer(D3D9Buffer* buffer) {
    if (gpu::failed(device()->setIndices(nativeIndices(buffer)))) {
        LogLine(true) << "Failed SetIndices";
        return false;
    }
    return true;
}

bool D3D9StateCache::drawPrimitives(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                                    std::uint32_t vertexCount) {
    if (gpu::failed(device()->drawPrimitive(toPrimitiveType9(topology), firstVertex,
                                            primitiveCount(topology, vertexCount)))) {
        LogLine(true) << "Failed to DrawPrimitive";
        return false;
    }
    return true;
}

bool D3D9StateCache::drawIndexedPrimitives(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                                           std::uint32_t indexCount) {
    // The vertex range the indices reach comes from the buffer's copy in memory; nothing unmaps it.
    const void* data =
        m_indexBuffer ? m_indexBuffer->map(firstIndex * 2, indexCount * 2, api::MapMode::Read) : nullptr;
    if (!data) {
        LogLine(true) << "Failed to calculate vertexes count";
        return false;
    }
    const auto [low, high] = indexRange(static_cast<const std::uint16_t*>(data), indexCount);
    if (gpu::failed(device()->drawIndexedPrimitive(toPrimitiveType9(topology), 0, low,
                                                   static_cast<std::uint32_t>(high) - low + 1, firstIndex,
                                                   primitiveCount(topology, indexCount)))) {
        LogLine(true) << "Failed to DrawIndexedPrimitive";
        return false;
    }
    return true;
}

} // namespace F2::renderer::D3D9

template class F2::renderer::shared::StateCacheCore<F2::renderer::D3D9::D3D9Backend>;
