#pragma once

#include "engine/renderer/shared/EffectPass.h"

#include <string>
#include <vector>

namespace F2::renderer::shared {

// What both back-end passes keep and do alike: layouts, samplers, states, definitions and
// the preferred shader versions. Loading shaders and finalising are the back-end's part.
class DeviceEffectPass : public EffectPass {
public:
    // Takes the device's default blend, rasterizer and depth-stencil states, in that order.
    DeviceEffectPass(api::IDevice* device, std::string name, api::EffectDefinitions effectDefinitions,
                     std::vector<std::string> preferredVersions);

    api::IBlendState* blendState() const override { return m_blendState; }
    api::IDepthStencilState* depthStencilState() const override { return m_depthStencilState; }
    api::IRasterizerState* rasterizerState() const override { return m_rasterizerState; }
    api::ISamplerState* samplerState(unsigned slot) const override;

    void setInputLayout(const std::vector<InputLayoutElement>& layout) override;
    void setConstantBufferLayout(unsigned slot, const ConstantBufferLayout& layout) override;
    void setSamplerState(unsigned slot, api::ISamplerState* state) override;
    void setBlendState(api::IBlendState* state) override { m_blendState = state; }
    void setRasterizerState(api::IRasterizerState* state) override { m_rasterizerState = state; }
    void setDepthStencilState(api::IDepthStencilState* state) override { m_depthStencilState = state; }
    void setPassDefinitions(const api::EffectDefinitions& definitions) override;
    std::vector<std::string> getPreferredShaderVersion() const override { return m_preferredVersions; }
    // Shaders are never compiled at run time.
    bool addShaderFromSource(const std::string& name, api::ShaderType type,
                             const api::EffectDefinitions& definitions, const std::string& source) override;

    std::int32_t inputIndexOf(const std::string& semantic) const override;
    std::size_t samplerCount() const override { return m_samplers.size(); }

    api::IDevice* device() const { return m_device; }
    const api::EffectDefinitions& passDefinitions() const { return m_passDefinitions; }
    const std::vector<InputLayoutElement>& inputLayout() const { return m_inputLayout; }
    const std::vector<ConstantBufferLayout>& constantBufferLayouts() const { return m_constantBufferLayouts; }
    // The definitions a shader of this pass is built with.
    api::EffectDefinitions shaderDefinitions(const api::EffectDefinitions& shader) const;

protected:
    // Called once for each layout slot that setConstantBufferLayout adds, so the back-end
    // grows its binding records alongside.
    virtual void constantBufferLayoutAdded() {}

private:
    api::ISamplerState* defaultSamplerState() const;

    api::IDevice* m_device;
    api::EffectDefinitions m_passDefinitions;
    std::vector<InputLayoutElement> m_inputLayout;
    std::vector<ConstantBufferLayout> m_constantBufferLayouts;
    std::vector<api::ISamplerState*> m_samplers;
    api::IBlendState* m_blendState = nullptr;
    api::IRasterizerState* m_rasterizerState = nullptr;
    api::IDepthStencilState* m_depthStencilState = nullptr;
    std::vector<std::string> m_preferredVersions;
};

} // namespace F2::renderer::shared
