#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpu9Device;
}

namespace F2::renderer::D3D9 {

class D3D9Device;

// Direct3D 9 has no state objects: each of these keeps its description and, when applied after another
// one, sets the render states whose source differs. Making one calls nothing and cannot fail.
class D3D9BlendState : public api::IBlendState {
public:
    D3D9BlendState(const api::BlendDescription& desc, D3D9Device* device)
        : m_desc(desc)
        , m_device(device) {}
    const api::BlendDescription* description() const override { return &m_desc; }
    void apply(const D3D9BlendState* previous, gpu::IGpu9Device* device,
               const api::DeviceFeatures& features) const;

private:
    api::BlendDescription m_desc;
    D3D9Device* m_device;
};

class D3D9DepthStencilState : public api::IDepthStencilState {
public:
    D3D9DepthStencilState(const api::DepthStencilDescription& desc, D3D9Device* device)
        : m_desc(desc)
        , m_device(device) {}
    const api::DepthStencilDescription* description() const override { return &m_desc; }
    void apply(const D3D9DepthStencilState* previous, gpu::IGpu9Device* device,
               const api::DeviceFeatures& features) const;
    void setFrontReference(std::int32_t reference) { m_frontReference = reference; }
    void setBackReference(std::int32_t reference) { m_backReference = reference; }
    std::int32_t frontReference() const { return m_frontReference; }
    std::int32_t backReference() const { return m_backReference; }

private:
    api::DepthStencilDescription m_desc;
    D3D9Device* m_device;
    std::int32_t m_frontReference = 0;
    std::int32_t m_backReference = 0;
};

class D3D9RasterizerState : public api::IRasterizerState {
public:
    D3D9RasterizerState(const api::RasterizerDescription& desc, D3D9Device* device)
        : m_desc(desc)
        , m_device(device) {}
    const api::RasterizerDescription* description() const override { return &m_desc; }
    void apply(const D3D9RasterizerState* previous, gpu::IGpu9Device* device) const;

private:
    api::RasterizerDescription m_desc;
    D3D9Device* m_device;
};

// Also a resource: restoring it applies it again at the stage it was last applied to.
class D3D9SamplerState : public shared::ResourceBase<api::ISamplerState> {
public:
    D3D9SamplerState(const api::SamplerDescription& desc, D3D9Device* device);
    const api::SamplerDescription* description() const override { return &m_desc; }
    // Sets every sampler state of the stage.
    void apply(std::uint32_t stage, gpu::IGpu9Device* device, const api::DeviceFeatures& features);
    std::int32_t lastStage() const { return m_lastStage; }

    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return false; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    void restoreDeviceObjects() override;

private:
    api::SamplerDescription m_desc;
    std::int32_t m_lastStage = -1;
};

} // namespace F2::renderer::D3D9
