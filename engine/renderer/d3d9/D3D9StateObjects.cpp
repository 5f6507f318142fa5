#include "engine/renderer/d3d9/D3D9StateObjects.h"

#include "engine/renderer/d3d9/D3D9DebugInterface.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9Translate.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <bit>

namespace F2::renderer::D3D9 {

namespace {

using gpu::RenderState9;
using gpu::SamplerState9;

void set(gpu::IGpu9Device* device, RenderState9 state, std::uint32_t value) {
    device->setRenderState(state, value);
}

// Each render state of a face whose source differs from the old face's (all of them without one).
void setFace(gpu::IGpu9Device* device, const api::StencilFaceDescription* old,
             const api::StencilFaceDescription& face, RenderState9 func, RenderState9 fail,
             RenderState9 depthFail, RenderState9 pass) {
    if (!old || old->func != face.func)
        set(device, func, toCompare9(face.func));
    if (!old || old->fail_op != face.fail_op)
        set(device, fail, toStencilOp9(face.fail_op));
    if (!old || old->depth_fail != face.depth_fail)
        set(device, depthFail, toStencilOp9(face.depth_fail));
    if (!old || old->depth_pass != face.depth_pass)
        set(device, pass, toStencilOp9(face.depth_pass));
}

} // namespace

void D3D9BlendState::apply(const D3D9BlendState* previous, gpu::IGpu9Device* device,
                           const api::DeviceFeatures& features) const {
    if (previous == this)
        return;
    const api::BlendDescription& next = m_desc;
    const api::BlendDescription* old = previous ? previous->description() : nullptr;
    if (!old || old->enabled != next.enabled) {
        set(device, RenderState9::SEPARATEALPHABLENDENABLE, features.SeparateBlendState ? 1 : 0);
        set(device, RenderState9::ALPHABLENDENABLE, next.enabled ? 1 : 0);
    }
    if (features.SeparateBlendState) {
        if (!old || old->color.source != next.color.source || old->color.dest != next.color.dest ||
            old->alpha.source != next.alpha.source || old->alpha.dest != next.alpha.dest) {
            set(device, RenderState9::SRCBLEND, toBlend9(next.color.source));
            set(device, RenderState9::DESTBLEND, toBlend9(next.color.dest));
            set(device, RenderState9::SRCBLENDALPHA, toBlend9(next.alpha.source));
            set(device, RenderState9::DESTBLENDALPHA, toBlend9(next.alpha.dest));
        }
        if (!old || old->color.op != next.color.op || old->alpha.op != next.alpha.op) {
            set(device, RenderState9::BLENDOP, toBlendOp9(next.color.op));
            set(device, RenderState9::BLENDOPALPHA, toBlendOp9(next.alpha.op));
        }
    } else {
        if (!old || old->color.source != next.color.source || old->color.dest != next.color.dest) {
            set(device, RenderState9::SRCBLEND, toBlend9(next.color.source));
            set(device, RenderState9::DESTBLEND, toBlend9(next.color.dest));
        }
        if (!old || old->color.op != next.color.op)
            set(device, RenderState9::BLENDOP, toBlendOp9(next.color.op));
    }
    if (!old || old->color_mask != next.color_mask)
        set(device, RenderState9::COLORWRITEENABLE, next.color_mask & api::ColorMask::all);
}

void D3D9DepthStencilState::apply(const D3D9DepthStencilState* previous, gpu::IGpu9Device* device,
                                  const api::DeviceFeatures& features) const {
    if (previous == this)
        return;
    const api::DepthStencilDescription& next = m_desc;
    const api::DepthStencilDescription* old = previous ? previous->description() : nullptr;
    if (!old || old->stencil.enabled != next.stencil.enabled)
        set(device, RenderState9::STENCILENABLE, next.stencil.enabled ? 1 : 0);
    if (!old || old->stencil.write_mask != next.stencil.write_mask)
        set(device, RenderState9::STENCILWRITEMASK, next.stencil.write_mask);
    if (!old || old->stencil.read_mask != next.stencil.read_mask)
        set(device, RenderState9::STENCILMASK, next.stencil.read_mask);
    if (!previous || previous->m_frontReference != m_frontReference)
        set(device, RenderState9::STENCILREF, static_cast<std::uint32_t>(m_frontReference));
    setFace(device, old ? &old->stencil.front_face : nullptr, next.stencil.front_face,
            RenderState9::STENCILFUNC, RenderState9::STENCILFAIL, RenderState9::STENCILZFAIL,
            RenderState9::STENCILPASS);
    if (features.TwoSidedStencil) {
        // The platform has one reference: the back one replaces the front one.
        if (!previous || previous->m_backReference != m_backReference)
            set(device, RenderState9::STENCILREF, static_cast<std::uint32_t>(m_backReference));
        setFace(device, old ? &old->stencil.back_face : nullptr, next.stencil.back_face,
                RenderState9::CCW_STENCILFUNC, RenderState9::CCW_STENCILFAIL, RenderState9::CCW_STENCILZFAIL,
                RenderState9::CCW_STENCILPASS);
    }
    if (!old || old->depth.enabled != next.depth.enabled)
        set(device, RenderState9::ZENABLE, next.depth.enabled ? 1 : 0);
    if (!old || old->depth.write_enabled != next.depth.write_enabled)
        set(device, RenderState9::ZWRITEENABLE, next.depth.write_enabled ? 1 : 0);
    if (!old || old->depth.func != next.depth.func)
        set(device, RenderState9::ZFUNC, toCompare9(next.depth.func));
}

void D3D9RasterizerState::apply(const D3D9RasterizerState* previous, gpu::IGpu9Device* device) const {
    if (previous == this)
        return;
    const api::RasterizerDescription& next = m_desc;
    const api::RasterizerDescription* old = previous ? previous->description() : nullptr;
    if (!old || old->cull_mode != next.cull_mode) {
        gpu::Cull9 cull = gpu::Cull9::NONE;
        if (next.cull_mode == api::CullMode::front)
            cull = gpu::Cull9::CW;
        else if (next.cull_mode == api::CullMode::back)
            cull = gpu::Cull9::CCW;
        set(device, RenderState9::CULLMODE, static_cast<std::uint32_t>(cull));
    }
    const auto bit = [](const api::RasterizerDescription* d, std::uint32_t flag) {
        return (d->flags & flag) != 0;
    };
    if (!old || bit(old, api::multisampling) != bit(&next, api::multisampling))
        set(device, RenderState9::MULTISAMPLEANTIALIAS, bit(&next, api::multisampling) ? 1 : 0);
    if (!old || bit(old, api::scissors) != bit(&next, api::scissors))
        set(device, RenderState9::SCISSORTESTENABLE, bit(&next, api::scissors) ? 1 : 0);
}

D3D9SamplerState::D3D9SamplerState(const api::SamplerDescription& desc, D3D9Device* device)
    : shared::ResourceBase<api::ISamplerState>(device)
    , m_desc(desc) {}

void D3D9SamplerState::apply(std::uint32_t stage, gpu::IGpu9Device* device,
                             const api::DeviceFeatures& features) {
    m_lastStage = static_cast<std::int32_t>(stage);
    const auto setSampler = [&](SamplerState9 type, std::uint32_t value) {
        device->setSamplerState(stage, type, value);
    };
    setSampler(SamplerState9::MINFILTER, static_cast<std::uint32_t>(toFilter9(m_desc.min_filter)));
    setSampler(SamplerState9::MAGFILTER, static_cast<std::uint32_t>(toFilter9(m_desc.mag_filter)));
    setSampler(SamplerState9::ADDRESSU, toAddress9(m_desc.wrap[0]));
    setSampler(SamplerState9::ADDRESSV, toAddress9(m_desc.wrap[1]));
    if (features.Texture3D)
        setSampler(SamplerState9::ADDRESSW, toAddress9(m_desc.wrap[2]));
    if (features.TextureLODs)
        setSampler(SamplerState9::MIPMAPLODBIAS, std::bit_cast<std::uint32_t>(m_desc.lod_bias));
    if (features.AnisotropicFiltering)
        setSampler(SamplerState9::MAXANISOTROPY, m_desc.anisotropy);
}

void D3D9SamplerState::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D9DebugInterface*>(debug))
        hooks->visitSamplerState(this, context);
}

void D3D9SamplerState::restoreDeviceObjects() {
    // A sampler never applied has no stage to return to.
    if (m_lastStage >= 0) {
        D3D9Device* device = d3d9Device(this);
        apply(static_cast<std::uint32_t>(m_lastStage), device->gpuDevice(), device->features());
    }
}

} // namespace F2::renderer::D3D9
