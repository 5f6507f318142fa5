#pragma once

#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpuBlendState;
class IGpuDepthStencilState;
class IGpuDeviceContext;
class IGpuRasterizerState;
class IGpuSamplerState;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

class D3D11Device;

// Pipeline states made once per description by the device's caches and never changed. A failed creation
// leaves the state without a native object; applying it then gives the context's default state.
class D3D11BlendState : public api::IBlendState {
public:
    D3D11BlendState(const api::BlendDescription& desc, D3D11Device* device);
    ~D3D11BlendState() override;
    const api::BlendDescription* description() const override { return &m_desc; }
    void apply(gpu::IGpuDeviceContext* context) const;
    gpu::IGpuBlendState* native() const { return m_native; }

private:
    api::BlendDescription m_desc;
    D3D11Device* m_device;
    gpu::IGpuBlendState* m_native = nullptr;
};

class D3D11DepthStencilState : public api::IDepthStencilState {
public:
    D3D11DepthStencilState(const api::DepthStencilDescription& desc, D3D11Device* device);
    ~D3D11DepthStencilState() override;
    const api::DepthStencilDescription* description() const override { return &m_desc; }
    void apply(gpu::IGpuDeviceContext* context) const;
    void setStencilReference(std::int32_t reference) { m_stencilReference = reference; }
    std::int32_t stencilReference() const { return m_stencilReference; }
    gpu::IGpuDepthStencilState* native() const { return m_native; }

private:
    api::DepthStencilDescription m_desc;
    D3D11Device* m_device;
    gpu::IGpuDepthStencilState* m_native = nullptr;
    std::int32_t m_stencilReference = 0;
};

class D3D11RasterizerState : public api::IRasterizerState {
public:
    D3D11RasterizerState(const api::RasterizerDescription& desc, D3D11Device* device);
    ~D3D11RasterizerState() override;
    const api::RasterizerDescription* description() const override { return &m_desc; }
    void apply(gpu::IGpuDeviceContext* context) const;
    gpu::IGpuRasterizerState* native() const { return m_native; }

private:
    api::RasterizerDescription m_desc;
    D3D11Device* m_device;
    gpu::IGpuRasterizerState* m_native = nullptr;
};

// Also a resource: after a device reset it binds its native sampler again at the stage it last had.
class D3D11SamplerState : public shared::ResourceBase<api::ISamplerState> {
public:
    D3D11SamplerState(const api::SamplerDescription& desc, D3D11Device* device);
    ~D3D11SamplerState() override;
    const api::SamplerDescription* description() const override { return &m_desc; }
    void apply(gpu::IGpuDeviceContext* context, std::uint32_t stage);
    gpu::IGpuSamplerState* native() const { return m_native; }
    std::int32_t lastStage() const { return m_lastStage; }

    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return false; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool needsSync() const override { return false; }
    void sync() override {}
    void releaseDeviceObjects() override {}
    void restoreDeviceObjects() override;

private:
    api::SamplerDescription m_desc;
    std::int32_t m_lastStage = -1;
    gpu::IGpuSamplerState* m_native = nullptr;
};

} // namespace F2::renderer::D3D11
