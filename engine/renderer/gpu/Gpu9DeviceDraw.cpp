// Clearing and drawing on the context below: render and sampler states become state objects there,
// the register files become one constant buffer per stage, declarations become input layouts per
// vertex shader. State is applied at the next draw, and only what changed since.
#include "engine/renderer/gpu/Gpu9Device.h"
#include "engine/renderer/gpu/ShaderContainer.h"

#include <algorithm>
#include <bit>

namespace F2::renderer::gpu::gpu9 {

namespace {

// Vertices (or indices) of primitiveCount primitives; 0 for fans, which the device below lacks.
std::uint32_t vertexCount(PrimitiveType9 type, std::uint32_t primitives) {
    switch (type) {
    case PrimitiveType9::POINTLIST:
        return primitives;
    case PrimitiveType9::LINELIST:
        return primitives * 2;
    case PrimitiveType9::LINESTRIP:
        return primitives + 1;
    case PrimitiveType9::TRIANGLELIST:
        return primitives * 3;
    case PrimitiveType9::TRIANGLESTRIP:
        return primitives + 2;
    case PrimitiveType9::TRIANGLEFAN:
        break;
    }
    return 0;
}

TextureAddressMode addressMode(std::uint32_t value) {
    return value >= 1 && value <= 3 ? static_cast<TextureAddressMode>(value) : TextureAddressMode::CLAMP;
}

bool hasStencil(Format9 format) {
    return format == Format9::D24S8;
}

const char* kClearVertexShader =
    "#version 330 core\n"
    "void main() {\n"
    "    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
const char* kClearPixelShader = "#version 330 core\n"
                                "layout(std140) uniform zr_clear { vec4 zr_clear_color; };\n"
                                "out vec4 o_color;\n"
                                "void main() { o_color = zr_clear_color; }\n";
constexpr std::uint32_t kClearColorSlot = 1;

} // namespace

GpuStatus Device::clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                        float z, std::uint32_t stencil) {
    GpuStatus s = m_core->scripted("Clear");
    const bool depthFlags = flags & (Clear9::ZBUFFER | Clear9::STENCIL);
    if (succeeded(s) &&
        (count || rects || (depthFlags && !m_depth) ||
         ((flags & Clear9::STENCIL) && m_depth && !hasStencil(m_depth->image().desc().format))))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s) && (flags & Clear9::TARGET) && m_targets[0]) {
        const float rgba[4] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                               float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f};
        Rect area{static_cast<std::int32_t>(m_viewport.x), static_cast<std::int32_t>(m_viewport.y),
                  static_cast<std::int32_t>(m_viewport.x + m_viewport.width),
                  static_cast<std::int32_t>(m_viewport.y + m_viewport.height)};
        if (m_renderStates[rs(RenderState9::SCISSORTESTENABLE)]) {
            area.left = std::max(area.left, m_scissor.left);
            area.top = std::max(area.top, m_scissor.top);
            area.right = std::min(area.right, m_scissor.right);
            area.bottom = std::min(area.bottom, m_scissor.bottom);
        }
        const bool whole = area.left == 0 && area.top == 0 &&
                           area.right == static_cast<std::int32_t>(m_targets[0]->width()) &&
                           area.bottom == static_cast<std::int32_t>(m_targets[0]->height());
        if (whole) {
            for (auto& target : m_targets)
                if (target)
                    if (IGpuRenderTargetView* view = target->image().renderTargetView(target->level()))
                        m_core->context->clearRenderTargetView(view, rgba);
        } else if (area.left < area.right && area.top < area.bottom) {
            clearArea(area, rgba);
        }
    }
    if (succeeded(s) && depthFlags) {
        if (IGpuDepthStencilView* view = m_depth->image().depthStencilView())
            m_core->context->clearDepthStencilView(view,
                                                   ((flags & Clear9::ZBUFFER) ? ClearFlag::DEPTH : 0u) |
                                                       ((flags & Clear9::STENCIL) ? ClearFlag::STENCIL : 0u),
                                                   z, static_cast<std::uint8_t>(stencil));
    }
    m_core->note("Clear flags=0x{:x} color=0x{:08x} z={} stencil={} -> {}", flags, color, z, stencil,
                 statusOf(s));
    return s;
}

// A clear of part of the targets: a triangle over the area with a shader of its own.
void Device::clearArea(const Rect& area, const float rgba[4]) {
    IGpuDevice* device = m_core->device.get();
    IGpuDeviceContext* c = m_core->context.get();
    if (!m_clearVertexShader) {
        ShaderContainer vs;
        vs.stage = ShaderStage::vertex;
        vs.glsl = kClearVertexShader;
        ShaderContainer ps;
        ps.stage = ShaderStage::pixel;
        ps.bindings = {{ShaderBindingKind::uniformBlock, "zr_clear", 0, kClearColorSlot}};
        ps.glsl = kClearPixelShader;
        const auto vsBytes = vs.serialize();
        const auto psBytes = ps.serialize();
        device->createVertexShader(vsBytes.data(), vsBytes.size(), m_clearVertexShader.put());
        device->createPixelShader(psBytes.data(), psBytes.size(), m_clearPixelShader.put());
        BufferDesc color;
        color.byteWidth = 16;
        color.bindFlags = BindFlag::CONSTANT_BUFFER;
        device->createBuffer(&color, nullptr, m_clearColor.put());
        const BlendDesc blend;
        device->createBlendState(&blend, m_clearBlend.put());
        DepthStencilDesc depth;
        depth.depthEnable = false;
        device->createDepthStencilState(&depth, m_clearDepth.put());
        RasterizerDesc raster;
        raster.cullMode = CullMode::NONE;
        device->createRasterizerState(&raster, m_clearRaster.put());
    }
    if (!m_clearVertexShader || !m_clearPixelShader || !m_clearColor)
        return;
    if (m_targetsDirty)
        applyTargets();
    c->updateSubresource(m_clearColor.get(), 0, nullptr, rgba, 0, 0);
    Viewport viewport;
    viewport.topLeftX = static_cast<float>(area.left);
    viewport.topLeftY = static_cast<float>(area.top);
    viewport.width = static_cast<float>(area.right - area.left);
    viewport.height = static_cast<float>(area.bottom - area.top);
    c->rsSetViewports(1, &viewport);
    c->rsSetState(m_clearRaster.get());
    c->omSetBlendState(m_clearBlend.get(), nullptr, 0xFFFFFFFF);
    c->omSetDepthStencilState(m_clearDepth.get(), 0);
    c->vsSetShader(m_clearVertexShader.get());
    c->psSetShader(m_clearPixelShader.get());
    IGpuBuffer* color = m_clearColor.get();
    c->psSetConstantBuffers(kClearColorSlot, 1, &color);
    c->iaSetInputLayout(nullptr);
    c->iaSetPrimitiveTopology(PrimitiveTopology::TRIANGLELIST);
    c->draw(3, 0);
    m_viewportDirty = m_rasterDirty = m_blendDirty = m_depthDirty = m_shadersDirty = m_layoutDirty = true;
}

void Device::applyTargets() {
    IGpuRenderTargetView* views[kTargets] = {};
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kTargets; ++i) {
        if (m_targets[i]) {
            views[i] = m_targets[i]->image().renderTargetView(m_targets[i]->level());
            count = i + 1;
        }
    }
    m_core->context->omSetRenderTargets(count, views,
                                        m_depth ? m_depth->image().depthStencilView() : nullptr);
    m_targetsDirty = false;
}

template <std::size_t N, typename State, typename Desc, typename Make>
State* Device::cachedState(std::map<std::array<std::uint32_t, N>, GpuRef<State>>& cache,
                           const std::array<std::uint32_t, N>& key, const Desc& desc, Make make) {
    auto it = cache.find(key);
    if (it == cache.end()) {
        GpuRef<State> state;
        (m_core->device.get()->*make)(&desc, state.put());
        it = cache.emplace(key, std::move(state)).first;
    }
    return it->second.get();
}

IGpuBlendState* Device::blendState() {
    const auto v = [this](RenderState9 state) { return m_renderStates[rs(state)]; };
    const bool separate = v(RenderState9::SEPARATEALPHABLENDENABLE) != 0;
    const std::array<std::uint32_t, 8> key{
        v(RenderState9::ALPHABLENDENABLE) != 0,
        v(RenderState9::SRCBLEND),
        v(RenderState9::DESTBLEND),
        v(RenderState9::BLENDOP),
        separate ? v(RenderState9::SRCBLENDALPHA) : v(RenderState9::SRCBLEND),
        separate ? v(RenderState9::DESTBLENDALPHA) : v(RenderState9::DESTBLEND),
        separate ? v(RenderState9::BLENDOPALPHA) : v(RenderState9::BLENDOP),
        v(RenderState9::COLORWRITEENABLE) & 0xF,
    };
    BlendDesc d;
    RenderTargetBlendDesc& r = d.renderTarget[0];
    r.blendEnable = key[0] != 0;
    r.srcBlend = static_cast<Blend>(key[1]);
    r.destBlend = static_cast<Blend>(key[2]);
    r.blendOp = static_cast<BlendOp>(key[3]);
    r.srcBlendAlpha = static_cast<Blend>(key[4]);
    r.destBlendAlpha = static_cast<Blend>(key[5]);
    r.blendOpAlpha = static_cast<BlendOp>(key[6]);
    r.renderTargetWriteMask = static_cast<std::uint8_t>(key[7]);
    return cachedState(m_blendCache, key, d, &IGpuDevice::createBlendState);
}

IGpuDepthStencilState* Device::depthStencilState() {
    const auto v = [this](RenderState9 state) { return m_renderStates[rs(state)]; };
    const bool twoSided = v(RenderState9::TWOSIDEDSTENCILMODE) != 0;
    const std::array<std::uint32_t, 14> key{
        v(RenderState9::ZENABLE) != 0 && m_depth,
        v(RenderState9::ZWRITEENABLE) != 0,
        v(RenderState9::ZFUNC),
        v(RenderState9::STENCILENABLE) != 0,
        v(RenderState9::STENCILMASK) & 0xFF,
        v(RenderState9::STENCILWRITEMASK) & 0xFF,
        v(RenderState9::STENCILFAIL),
        v(RenderState9::STENCILZFAIL),
        v(RenderState9::STENCILPASS),
        v(RenderState9::STENCILFUNC),
        twoSided ? v(RenderState9::CCW_STENCILFAIL) : v(RenderState9::STENCILFAIL),
        twoSided ? v(RenderState9::CCW_STENCILZFAIL) : v(RenderState9::STENCILZFAIL),
        twoSided ? v(RenderState9::CCW_STENCILPASS) : v(RenderState9::STENCILPASS),
        twoSided ? v(RenderState9::CCW_STENCILFUNC) : v(RenderState9::STENCILFUNC),
    };
    DepthStencilDesc d;
    d.depthEnable = key[0] != 0;
    d.depthWriteMask = key[1] ? DepthWriteMask::ALL : DepthWriteMask::ZERO;
    d.depthFunc = static_cast<ComparisonFunc>(key[2]);
    d.stencilEnable = key[3] != 0;
    d.stencilReadMask = static_cast<std::uint8_t>(key[4]);
    d.stencilWriteMask = static_cast<std::uint8_t>(key[5]);
    d.frontFace = {static_cast<StencilOp>(key[6]), static_cast<StencilOp>(key[7]),
                   static_cast<StencilOp>(key[8]), static_cast<ComparisonFunc>(key[9])};
    d.backFace = {static_cast<StencilOp>(key[10]), static_cast<StencilOp>(key[11]),
                  static_cast<StencilOp>(key[12]), static_cast<ComparisonFunc>(key[13])};
    return cachedState(m_depthStencilCache, key, d, &IGpuDevice::createDepthStencilState);
}

IGpuRasterizerState* Device::rasterizerState() {
    const auto v = [this](RenderState9 state) { return m_renderStates[rs(state)]; };
    const std::array<std::uint32_t, 3> key{v(RenderState9::CULLMODE), v(RenderState9::SCISSORTESTENABLE) != 0,
                                           v(RenderState9::MULTISAMPLEANTIALIAS) != 0};
    RasterizerDesc d;
    // Front faces wind clockwise on this platform.
    d.frontCounterClockwise = false;
    d.cullMode = key[0] == static_cast<std::uint32_t>(Cull9::CW)    ? CullMode::FRONT
                 : key[0] == static_cast<std::uint32_t>(Cull9::CCW) ? CullMode::BACK
                                                                    : CullMode::NONE;
    d.scissorEnable = key[1] != 0;
    d.multisampleEnable = key[2] != 0;
    return cachedState(m_rasterizerCache, key, d, &IGpuDevice::createRasterizerState);
}

IGpuSamplerState* Device::samplerState(std::uint32_t stage) {
    const auto& v = m_samplerStates[stage];
    auto at = [&](SamplerState9 state) { return v[static_cast<std::uint32_t>(state)]; };
    const std::array<std::uint32_t, 8> key{
        at(SamplerState9::MINFILTER),     at(SamplerState9::MAGFILTER),    at(SamplerState9::MIPFILTER),
        at(SamplerState9::ADDRESSU),      at(SamplerState9::ADDRESSV),     at(SamplerState9::ADDRESSW),
        at(SamplerState9::MIPMAPLODBIAS), at(SamplerState9::MAXANISOTROPY)};
    const auto linear = [](std::uint32_t f) {
        return f == static_cast<std::uint32_t>(TextureFilter9::LINEAR);
    };
    const auto anisotropic = static_cast<std::uint32_t>(TextureFilter9::ANISOTROPIC);
    SamplerDesc d;
    if (key[0] == anisotropic || key[1] == anisotropic)
        d.filter = Filter::ANISOTROPIC;
    else
        d.filter = static_cast<Filter>((linear(key[0]) ? 0x10 : 0) | (linear(key[1]) ? 0x4 : 0) |
                                       (linear(key[2]) ? 0x1 : 0));
    // Without a mip filter only the top level is sampled.
    if (key[2] == static_cast<std::uint32_t>(TextureFilter9::NONE))
        d.maxLOD = 0.0f;
    d.addressU = addressMode(key[3]);
    d.addressV = addressMode(key[4]);
    d.addressW = addressMode(key[5]);
    d.mipLODBias = std::bit_cast<float>(key[6]);
    d.maxAnisotropy = key[7];
    return cachedState(m_samplerCache, key, d, &IGpuDevice::createSamplerState);
}

bool Device::prepareDraw() {
    IGpuDeviceContext* c = m_core->context.get();
    if (m_targetsDirty)
        applyTargets();
    if (m_viewportDirty) {
        Viewport viewport;
        viewport.topLeftX = static_cast<float>(m_viewport.x);
        viewport.topLeftY = static_cast<float>(m_viewport.y);
        viewport.width = static_cast<float>(m_viewport.width);
        viewport.height = static_cast<float>(m_viewport.height);
        viewport.minDepth = m_viewport.minZ;
        viewport.maxDepth = m_viewport.maxZ;
        c->rsSetViewports(1, &viewport);
        m_viewportDirty = false;
    }
    if (m_scissorDirty) {
        c->rsSetScissorRects(1, &m_scissor);
        m_scissorDirty = false;
    }
    if (m_blendDirty) {
        c->omSetBlendState(blendState(), nullptr, 0xFFFFFFFF);
        m_blendDirty = false;
    }
    if (m_depthDirty) {
        c->omSetDepthStencilState(depthStencilState(), m_renderStates[rs(RenderState9::STENCILREF)]);
        m_depthDirty = false;
    }
    if (m_rasterDirty) {
        c->rsSetState(rasterizerState());
        m_rasterDirty = false;
    }
    for (std::uint32_t stage = 0; stage < kSamplerStages9; ++stage) {
        if (m_samplersDirty & (1u << stage)) {
            IGpuSamplerState* sampler = samplerState(stage);
            c->psSetSamplers(stage, 1, &sampler);
        }
        if (m_texturesDirty & (1u << stage)) {
            IGpuShaderResourceView* view = m_textures[stage] ? m_textures[stage]->image().view() : nullptr;
            c->psSetShaderResources(stage, 1, &view);
        }
    }
    m_samplersDirty = m_texturesDirty = 0;
    if (m_shadersDirty) {
        c->vsSetShader(m_vertexShader ? m_vertexShader->shader() : nullptr);
        c->psSetShader(m_pixelShader ? m_pixelShader->shader() : nullptr);
        m_shadersDirty = false;
    }
    if (m_layoutDirty) {
        IGpuInputLayout* layout = m_declaration ? m_declaration->inputLayout(m_vertexShader.get()) : nullptr;
        if (m_declaration && m_vertexShader && !layout)
            return false;
        c->iaSetInputLayout(layout);
        m_layoutDirty = false;
    }
    for (std::uint32_t stream = 0; stream < kStreams; ++stream) {
        if (m_streamsDirty & (1u << stream)) {
            const Stream& s = m_streams[stream];
            IGpuBuffer* buffer = s.buffer ? s.buffer->buffer() : nullptr;
            c->iaSetVertexBuffers(stream, 1, &buffer, &s.stride, &s.offset);
        }
    }
    m_streamsDirty = 0;
    if (m_indicesDirty) {
        c->iaSetIndexBuffer(m_indices ? m_indices->buffer() : nullptr, Format::R16_UINT, 0);
        m_indicesDirty = false;
    }
    for (auto [file, dirty, buffer] : {std::tuple{&m_vsRegisters, &m_vsDirty, m_vsRegisterBuffer.get()},
                                       std::tuple{&m_psRegisters, &m_psDirty, m_psRegisterBuffer.get()}}) {
        if (dirty->empty())
            continue;
        const Box box{dirty->from * 16, 0, 0, dirty->to * 16, 1, 1};
        c->updateSubresource(buffer, 0, &box, file->data() + std::size_t(dirty->from) * 4, 0, 0);
        *dirty = {};
    }
    if (!m_registersBound) {
        IGpuBuffer* vs = m_vsRegisterBuffer.get();
        IGpuBuffer* ps = m_psRegisterBuffer.get();
        c->vsSetConstantBuffers(0, 1, &vs);
        c->psSetConstantBuffers(0, 1, &ps);
        m_registersBound = true;
    }
    return true;
}

GpuStatus Device::drawPrimitive(PrimitiveType9 type, std::uint32_t startVertex,
                                std::uint32_t primitiveCount) {
    GpuStatus s = m_core->scripted("DrawPrimitive");
    const std::uint32_t count = vertexCount(type, primitiveCount);
    if (succeeded(s) && (!m_inScene || count == 0))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s) && !prepareDraw())
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_core->context->iaSetPrimitiveTopology(static_cast<PrimitiveTopology>(type));
        m_core->context->draw(count, startVertex);
    }
    m_core->note("DrawPrimitive {} {} {} -> {}", static_cast<std::uint32_t>(type), startVertex,
                 primitiveCount, statusOf(s));
    return s;
}

GpuStatus Device::drawIndexedPrimitive(PrimitiveType9 type, std::int32_t baseVertex, std::uint32_t minIndex,
                                       std::uint32_t vertices, std::uint32_t startIndex,
                                       std::uint32_t primitiveCount) {
    GpuStatus s = m_core->scripted("DrawIndexedPrimitive");
    const std::uint32_t count = vertexCount(type, primitiveCount);
    if (succeeded(s) && (!m_inScene || count == 0 || !m_indices))
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s) && !prepareDraw())
        s = GpuStatus::d3d9InvalidCall;
    if (succeeded(s)) {
        m_core->context->iaSetPrimitiveTopology(static_cast<PrimitiveTopology>(type));
        m_core->context->drawIndexed(count, startIndex, baseVertex);
    }
    m_core->note("DrawIndexedPrimitive {} {} {} {} {} {} -> {}", static_cast<std::uint32_t>(type), baseVertex,
                 minIndex, vertices, startIndex, primitiveCount, statusOf(s));
    return s;
}

} // namespace F2::renderer::gpu::gpu9
