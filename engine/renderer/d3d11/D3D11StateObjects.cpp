#include "engine/renderer/d3d11/D3D11StateObjects.h"

#include "engine/base/Logger.h"
#include "engine/renderer/d3d11/D3D11DebugInterface.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11Translate.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"

namespace F2::renderer::D3D11 {

namespace {

template <typename T> void releaseNative(T*& native) {
    if (native) {
        native->release();
        native = nullptr;
    }
}

} // namespace

D3D11BlendState::D3D11BlendState(const api::BlendDescription& desc, D3D11Device* device)
    : m_desc(desc)
    , m_device(device) {
    const gpu::BlendDesc native = toGpuBlendDesc(desc);
    if (gpu::failed(device->gpuDevice()->createBlendState(&native, &m_native)) || !m_native) {
        m_native = nullptr;
        getLogger().error("Failed CreateBlendState");
    }
}

D3D11BlendState::~D3D11BlendState() {
    releaseNative(m_native);
}

void D3D11BlendState::apply(gpu::IGpuDeviceContext* context) const {
    const float factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    context->omSetBlendState(m_native, factor, 0xFFFFFFFFu);
}

D3D11DepthStencilState::D3D11DepthStencilState(const api::DepthStencilDescription& desc, D3D11Device* device)
    : m_desc(desc)
    , m_device(device) {
    const gpu::DepthStencilDesc native = toGpuDepthStencilDesc(desc);
    if (gpu::failed(device->gpuDevice()->createDepthStencilState(&native, &m_native)) || !m_native) {
        m_native = nullptr;
        getLogger().error("Failed CreateDepthStencilState");
    }
}

D3D11DepthStencilState::~D3D11DepthStencilState() {
    releaseNative(m_native);
}

void D3D11DepthStencilState::apply(gpu::IGpuDeviceContext* context) const {
    context->omSetDepthStencilState(m_native, static_cast<std::uint32_t>(m_stencilReference));
}

D3D11RasterizerState::D3D11RasterizerState(const api::RasterizerDescription& desc, D3D11Device* device)
    : m_desc(desc)
    , m_device(device) {
    const gpu::RasterizerDesc native = toGpuRasterizerDesc(desc, device->featureLevel());
    if (gpu::failed(device->gpuDevice()->createRasterizerState(&native, &m_native)) || !m_native) {
        m_native = nullptr;
        getLogger().error("Failed CreateRasterizerState");
    }
}

D3D11RasterizerState::~D3D11RasterizerState() {
    releaseNative(m_native);
}

void D3D11RasterizerState::apply(gpu::IGpuDeviceContext* context) const {
    context->rsSetState(m_native);
}

D3D11SamplerState::D3D11SamplerState(const api::SamplerDescription& desc, D3D11Device* device)
    : shared::ResourceBase<api::ISamplerState>(device)
    , m_desc(desc) {
    const gpu::SamplerDesc native = toGpuSamplerDesc(desc);
    if (gpu::failed(device->gpuDevice()->createSamplerState(&native, &m_native)) || !m_native) {
        m_native = nullptr;
        getLogger().error("Failed CreateSamplerState");
    }
}

D3D11SamplerState::~D3D11SamplerState() {
    releaseNative(m_native);
}

void D3D11SamplerState::apply(gpu::IGpuDeviceContext* context, std::uint32_t stage) {
    m_lastStage = static_cast<std::int32_t>(stage);
    context->psSetSamplers(stage, 1, &m_native);
}

void D3D11SamplerState::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<D3D11DebugInterface*>(debug))
        hooks->visitSamplerState(this, context);
}

void D3D11SamplerState::restoreDeviceObjects() {
    // A sampler never applied has no stage to return to.
    if (m_lastStage >= 0)
        d3d11Device(this)->context()->psSetSamplers(static_cast<std::uint32_t>(m_lastStage), 1, &m_native);
}

} // namespace F2::renderer::D3D11
