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

D3D11StateCache::D3D11StateCache(D3D11Device* device)
    : m_device(device) {
    api::BlendDescription blend;
    api::DepthStencilDescription depthStencil;
    depthStencil.depth.func = api::ComparisonFunc::less_equal;
    api::RasterizerDescription rasterizer;
    rasterizer.cull_mode = api::CullMode::back;
    rasterizer.flags = api::front_ccw;
    m_blend = static_cast<D3D11BlendState*>(device->createBlendState(blend));
    m_depthStencil = static_cast<D3D11DepthStencilState*>(device->createDepthStencilState(depthStencil));
    m_rasterizer = static_cast<D3D11RasterizerState*>(device->createRasterizerState(rasterizer));
    auto* sampler = static_cast<D3D11SamplerState*>(device->createSamplerState(api::SamplerDescription{}));
    m_samplers.fill(sampler);
}

void D3D11StateCache::execute(const shared::FramebufferCommand& record) {
    setFramebuffer(dynamic_cast<D3D11Framebuffer*>(record.framebuffer));
}

void D3D11StateCache::execute(const shared::ViewportCommand& record) {
    setViewport(record.left, record.top, record.right, record.bottom);
}

void D3D11StateCache::execute(const shared::ClearCommand& record) {
    clear(record.color, record.depth, record.stencil, record.clearColor, record.clearDepthStencil);
}

void D3D11StateCache::execute(const shared::ScissorCommand& record) {
    setScissor(record.left, record.bottom, record.right, record.top);
}

void D3D11StateCache::execute(const shared::BlendStateCommand& record) {
    setBlendState(static_cast<D3D11BlendState*>(record.state));
}

void D3D11StateCache::execute(const shared::DepthStencilStateCommand& record) {
    setDepthStencilState(static_cast<D3D11DepthStencilState*>(record.state), record.frontReference,
                         record.backReference, record.frontChanged, record.backChanged);
}

void D3D11StateCache::execute(const shared::RasterizerStateCommand& record) {
    setRasterizerState(static_cast<D3D11RasterizerState*>(record.state));
}

void D3D11StateCache::execute(const shared::SamplerStateCommand& record) {
    setSamplerState(static_cast<D3D11SamplerState*>(record.state), record.stage);
}

void D3D11StateCache::execute(const shared::ShadersCommand& record) {
    if (auto* pass = dynamic_cast<D3D11PassBinding*>(record.pass))
        setShaders(pass->vertexShader(), pass->pixelShader());
}

void D3D11StateCache::execute(const shared::VertexStreamCommand& record) {
    setVertexStream(static_cast<D3D11VertexArrayObject*>(record.source));
}

void D3D11StateCache::execute(const shared::TextureCommand& record) {
    if (auto* image = dynamic_cast<D3D11ImageBase*>(record.image))
        image->bindToStage(record.stage);
    else
        setTexture(nullptr, record.stage);
}

void D3D11StateCache::execute(const shared::IndexBufferCommand& record) {
    setIndexBuffer(static_cast<D3D11Buffer*>(record.buffer));
}

void D3D11StateCache::execute(const shared::ConstantBufferCommand& record) {
    if (auto* pass = dynamic_cast<D3D11PassBinding*>(record.pass))
        pass->bindConstantBuffer(record.slot, record.buffer);
}

void D3D11StateCache::execute(const shared::UpdateBufferCommand& record) {
    if (record.buffer)
        record.buffer->update(record.offset, record.size, record.data);
}

void D3D11StateCache::execute(const shared::GenerateMipmapsCommand& record) {
    generateMipmaps(dynamic_cast<D3D11ImageBase*>(record.image));
}

void D3D11StateCache::execute(const shared::DrawCommand& record) {
    draw(record.topology, record.firstVertex, record.vertexCount);
}

void D3D11StateCache::execute(const shared::DrawIndexedCommand& record) {
    drawIndexed(record.topology, record.firstIndex, record.indexCount);
}

gpu::IGpuDeviceContext* D3D11StateCache::context() const {
    return m_device->context();
}

void D3D11StateCache::setFramebuffer(D3D11Framebuffer* framebuffer) {
    if (framebuffer == m_framebuffer)
        return;
    if (framebuffer) {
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
    }
    m_framebuffer = framebuffer;
    ++m_statistics.framebufferChanges;
}

void D3D11StateCache::setViewport(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) {
    if (m_viewport.left == left && m_viewport.top == top && m_viewport.right == right &&
        m_viewport.bottom == bottom)
        return;
    m_viewport = {left, top, right, bottom};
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

void D3D11StateCache::setScissor(std::int32_t left, std::int32_t bottom, std::int32_t right,
                                 std::int32_t top) {
    if (m_scissor.left == left && m_scissor.bottom == bottom && m_scissor.right == right &&
        m_scissor.top == top)
        return;
    m_scissor = {left, top, right, bottom};
    const std::int32_t viewportBottom = m_viewport.bottom;
    const gpu::Rect rect{left, viewportBottom - top, right, viewportBottom - bottom};
    context()->rsSetScissorRects(1, &rect);
}

void D3D11StateCache::setBlendState(D3D11BlendState* state) {
    if (state == m_blend)
        return;
    if (state)
        state->apply(context());
    m_blend = state;
    ++m_statistics.blendStateChanges;
}

void D3D11StateCache::setDepthStencilState(D3D11DepthStencilState* state, std::int32_t frontReference,
                                           std::int32_t backReference, bool frontChanged, bool backChanged) {
    if (state) {
        // One reference serves both faces here; the back one wins.
        if (frontChanged)
            state->setStencilReference(frontReference);
        if (backChanged)
            state->setStencilReference(backReference);
    }
    if (state == m_depthStencil)
        return;
    if (state)
        state->apply(context());
    m_depthStencil = state;
    ++m_statistics.depthStencilStateChanges;
}

void D3D11StateCache::setRasterizerState(D3D11RasterizerState* state) {
    if (state == m_rasterizer)
        return;
    if (state)
        state->apply(context());
    m_rasterizer = state;
    ++m_statistics.rasterizerStateChanges;
}

void D3D11StateCache::setSamplerState(D3D11SamplerState* state, std::uint32_t stage) {
    if (stage >= kStages || m_samplers[stage] == state)
        return;
    if (state)
        state->apply(context(), stage);
    m_samplers[stage] = state;
    ++m_statistics.samplerStateChanges;
}

void D3D11StateCache::setShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader) {
    if (vertexShader == m_vertexShader && pixelShader == m_pixelShader)
        return;
    if (vertexShader != m_vertexShader)
        context()->vsSetShader(vertexShader);
    if (pixelShader != m_pixelShader)
        context()->psSetShader(pixelShader);
    m_vertexShader = vertexShader;
    m_pixelShader = pixelShader;
    ++m_statistics.shaderChanges;
}

void D3D11StateCache::setVertexStream(D3D11VertexArrayObject* stream) {
    if (stream == m_stream)
        return;
    if (!stream) {
        m_stream = nullptr;
        return;
    }
    D3D11VertexLayout* layout = stream->layout();
    const auto& buffers = stream->buffers();
    for (std::uint32_t slot = 0; slot < buffers.size(); ++slot) {
        auto* buffer = static_cast<D3D11Buffer*>(buffers[slot]);
        gpu::IGpuBuffer* native = buffer ? buffer->nativeBuffer() : nullptr;
        const std::uint32_t stride = layout ? layout->slotStride(slot) : 0;
        const std::uint32_t offset = 0;
        context()->iaSetVertexBuffers(slot, 1, &native, &stride, &offset);
        if (layout)
            layout->apply(context());
    }
    m_stream = stream;
    ++m_statistics.vertexStreamChanges;
}

void D3D11StateCache::bindImage(D3D11ImageBase* image, std::uint32_t stage) {
    gpu::IGpuShaderResourceView* view = image ? image->shaderResourceView() : nullptr;
    context()->psSetShaderResources(stage, 1, &view);
    m_textures[stage] = image;
    ++m_statistics.textureChanges;
}

bool D3D11StateCache::setTexture(D3D11ImageBase* image, std::uint32_t stage) {
    if (stage >= kStages)
        return false;
    if (m_textures[stage] != image)
        bindImage(image, stage);
    return true;
}

void D3D11StateCache::setIndexBuffer(D3D11Buffer* buffer) {
    if (buffer == m_indexBuffer)
        return;
    if (buffer)
        context()->iaSetIndexBuffer(buffer->nativeBuffer(), gpu::Format::R16_UINT, 0);
    m_indexBuffer = buffer;
    ++m_statistics.indexBufferChanges;
}

void D3D11StateCache::generateMipmaps(D3D11ImageBase* image) {
    m_savedImages.push_back(m_textures[0]);
    if (image && image->bindToStage(0))
        image->generateMipmaps();
    D3D11ImageBase* saved = m_savedImages.back();
    m_savedImages.pop_back();
    if (saved != m_textures[0])
        bindImage(saved, 0);
}

void D3D11StateCache::draw(api::PrimitiveTopology topology, std::uint32_t firstVertex,
                           std::uint32_t vertexCount) {
    context()->iaSetPrimitiveTopology(toGpuTopology(topology));
    context()->draw(vertexCount, firstVertex);
    m_statistics.countDraw(topology, vertexCount);
}

void D3D11StateCache::drawIndexed(api::PrimitiveTopology topology, std::uint32_t firstIndex,
                                  std::uint32_t indexCount) {
    if (m_stream && m_stream->lastIndexBuffer() != m_indexBuffer) {
        context()->iaSetIndexBuffer(m_indexBuffer ? m_indexBuffer->nativeBuffer() : nullptr,
                                    gpu::Format::R16_UINT, 0);
        m_stream->setLastIndexBuffer(m_indexBuffer);
        ++m_statistics.indexBufferChanges;
    }
    context()->iaSetPrimitiveTopology(toGpuTopology(topology));
    context()->drawIndexed(indexCount, firstIndex, 0);
    m_statistics.countDraw(topology, indexCount);
}

void D3D11StateCache::forgetBuffer(const D3D11Buffer* buffer) {
    if (buffer && m_indexBuffer == buffer) {
        m_indexBuffer = nullptr;
        ++m_statistics.indexBufferChanges;
    }
}

void D3D11StateCache::forgetStream(const D3D11VertexArrayObject* stream) {
    if (stream && m_stream == stream)
        m_stream = nullptr;
}

void D3D11StateCache::forgetImage(const D3D11ImageBase* image) {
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

void D3D11StateCache::forgetFramebuffer(const D3D11Framebuffer* framebuffer) {
    if (framebuffer && m_framebuffer == framebuffer)
        m_framebuffer = nullptr;
}

void D3D11StateCache::forgetShaders(gpu::IGpuVertexShader* vertexShader, gpu::IGpuPixelShader* pixelShader) {
    if (vertexShader == m_vertexShader && pixelShader == m_pixelShader) {
        context()->vsSetShader(nullptr);
        context()->psSetShader(nullptr);
        m_vertexShader = nullptr;
        m_pixelShader = nullptr;
    }
}

} // namespace F2::renderer::D3D11
