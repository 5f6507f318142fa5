#include "engine/renderer/d3d11/D3D11StateCache.h"

#include "engine/renderer/api/IEffectPass.h"
#include "engine/renderer/d3d11/D3D11Buffer.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11ImageBase.h"
#include "engine/renderer/d3d11/D3D11PassBinding.h"
#include "engine/renderer/d3d11/D3D11StateObjects.h"
#include "engine/renderer/d3d11/D3D11Translate.h"
#include "engine/renderer/d3d11/D3D11VertexArrayObject.h"
#include "engine/renderer/d3d11/D3D11VertexLayout.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"

namespace F2::renderer::D3D11 {

gpu::IGpuDeviceContext* D3D11StateCache::context() const {
    return m_device->context();
}

void D3D11StateCache::execute(const shared::ConstantBufferCommand& record) {
    if (auto* pass = dynamic_cast<D3D11PassBinding*>(record.pass))
        pass->bindConstantBuffer(record.slot, record.buffer);
}

bool D3D11StateCache::bindFramebuffer(D3D11Framebuffer* framebuffer) {
    // No render target may stay bound as a shader input.
    for (std::uint32_t stage = 0; stage < kStages; ++stage) {
        if (m_textures[stage]) {
            gpu::IGpuShaderResourceView* none = nullptr;
            context()->psSetShaderResources(stage, 1, &none);
            m_textures[stage] = nullptr;
        }
    }
    const auto& views = framebuffer->renderTargetViews();
    context()->omSetRenderTargets(static_cast<std::uint32_t>(views.size()), views.data(),
                                  framebuffer->depthStencilView());
    return true;
}

void D3D11StateCache::applyViewport(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) {
    gpu::Viewport viewport;
    viewport.topLeftX = static_cast<float>(left);
    viewport.topLeftY = static_cast<float>(top);
    viewport.width = static_cast<float>(right - left);
    viewport.height = static_cast<float>(bottom - top);
    viewport.minDepth = 0.0f;
    viewport.maxDepth = 1.0f;
    context()->rsSetViewports(1, &viewport);
}

void D3D11StateCache::clear(std::uint32_t color, float depth, std::int32_t stencil, bool clearColor,
                            bool clearDepthStencil) {
    if (!m_framebuffer)
        return;
    if (clearColor) {
        const float rgba[4] = {static_cast<float>(color & 0xFF) / 255.0f,
                               static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                               static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                               static_cast<float>((color >> 24) & 0xFF) / 255.0f};
        for (gpu::IGpuRenderTargetView* view : m_framebuffer->renderTargetViews())
            context()->clearRenderTargetView(view, rgba);
    }
    if (clearDepthStencil && m_framebuffer->depthStencilView())
        context()->clearDepthStencilView(m_framebuffer->depthStencilView(),
                                         gpu::ClearFlag::DEPTH | gpu::ClearFlag::STENCIL, depth,
                                         static_cast<std::uint8_t>(stencil));
}

void D3D11StateCache::applyScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) {
    const gpu::Rect rect{left, top, right, bottom};
    context()->rsSetScissorRects(1, &rect);
}

bool D3D11StateCache::applyBlendState(D3D11BlendState* state) {
    if (state)
        state->apply(context());
    return true;
}

void D3D11StateCache::setStencilReferences(D3D11DepthStencilState* state, std::int32_t frontReference,
                                           std::int32_t backReference, bool frontChanged, bool backChanged) {
    // One reference serves both faces here; the back one wins.
    if (frontChanged)
        state->setStencilReference(frontReference);
    if (backChanged)
        state->setStencilReference(backReference);
}

bool D3D11StateCache::applyDepthStencilState(D3D11DepthStencilState* state) {
    if (state)
        state->apply(context());
    return true;
}

bool D3D11StateCache::applyRasterizerState(D3D11RasterizerState* state) {
    if (state)
        state->apply(context());
    return true;
}

bool D3D11StateCache::applySamplerState(D3D11SamplerState* state, std::uint32_t stage) {
    if (state)
        state->apply(context(), stage);
    return true;
}

bool D3D11StateCache::applyShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader) {
    if (vertexShader != m_vertexShader)
        context()->vsSetShader(vertexShader);
    if (pixelShader != m_pixelShader)
        context()->psSetShader(pixelShader);
    return true;
}

void D3D11StateCache::unbindShaders() {
    context()->vsSetShader(nullptr);
    context()->psSetShader(nullptr);
}

bool D3D11StateCache::bindVertexBuffer(std::uint32_t slot, api::IBuffer* buffer, std::uint32_t stride) {
    auto* object = static_cast<D3D11Buffer*>(buffer);
    gpu::IGpuBuffer* native = object ? object->nativeBuffer() : nullptr;
    const std::uint32_t offset = 0;
    context()->iaSetVertexBuffers(slot, 1, &native, &stride, &offset);
    return true;
}

void D3D11StateCache::applyLayout(const D3D11VertexLayout* layout) {
    layout->apply(context());
}

bool D3D11StateCache::applyTexture(D3D11ImageBase* image, std::uint32_t stage) {
    gpu::IGpuShaderResourceView* view = image ? image->shaderResourceView() : nullptr;
    context()->psSetShaderResources(stage, 1, &view);
    return true;
}

bool D3D11StateCache::applyIndexBuffer(D3D11Buffer* buffer) {
    context()->iaSetIndexBuffer(buffer ? buffer->nativeBuffer() : nullptr, gpu::Format::R16_UINT, 0);
    return true;
}

bool D3D11StateCache::drawPrimitives(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                                     std::uint32_t vertexCount) {
    context()->iaSetPrimitiveTopology(toGpuTopology(topology));
    context()->draw(vertexCount, firstVertex);
    return true;
}

bool D3D11StateCache::drawIndexedPrimitives(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                                            std::uint32_t indexCount) {
    context()->iaSetPrimitiveTopology(toGpuTopology(topology));
    context()->drawIndexed(indexCount, firstIndex, 0);
    return true;
}

} // namespace F2::renderer::D3D11

template class F2::renderer::shared::StateCacheCore<F2::renderer::D3D11::D3D11Backend>;
