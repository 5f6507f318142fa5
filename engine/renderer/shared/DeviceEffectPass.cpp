#include "engine/renderer/shared/DeviceEffectPass.h"

#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/shared/EffectShaderFile.h"

#include <utility>

namespace F2::renderer::shared {

DeviceEffectPass::DeviceEffectPass(api::IDevice* device, std::string name,
                                   api::EffectDefinitions effectDefinitions,
                                   std::vector<std::string> preferredVersions)
    : EffectPass(std::move(name), std::move(effectDefinitions))
    , m_device(device)
    , m_preferredVersions(std::move(preferredVersions)) {
    if (m_device != nullptr) {
        m_blendState = m_device->createBlendState(api::BlendDescription{});
        m_rasterizerState = m_device->createRasterizerState(api::RasterizerDescription{});
        m_depthStencilState = m_device->createDepthStencilState(api::DepthStencilDescription{});
    }
}

api::ISamplerState* DeviceEffectPass::defaultSamplerState() const {
    return m_device != nullptr ? m_device->createSamplerState(api::SamplerDescription{}) : nullptr;
}

api::ISamplerState* DeviceEffectPass::samplerState(unsigned slot) const {
    if (slot < m_samplers.size()) {
        return m_samplers[slot];
    }
    return defaultSamplerState();
}

void DeviceEffectPass::setInputLayout(const std::vector<InputLayoutElement>& layout) {
    m_inputLayout = layout;
}

void DeviceEffectPass::setConstantBufferLayout(unsigned slot, const ConstantBufferLayout& layout) {
    while (m_constantBufferLayouts.size() <= slot) {
        m_constantBufferLayouts.emplace_back();
        constantBufferLayoutAdded();
    }
    m_constantBufferLayouts[slot] = layout;
}

void DeviceEffectPass::setSamplerState(unsigned slot, api::ISamplerState* state) {
    if (slot >= m_samplers.size()) {
        api::ISamplerState* fallback = defaultSamplerState();
        m_samplers.resize(static_cast<std::size_t>(slot) + 1, fallback);
    }
    m_samplers[slot] = state;
}

void DeviceEffectPass::setPassDefinitions(const api::EffectDefinitions& definitions) {
    m_passDefinitions = definitions;
}

bool DeviceEffectPass::addShaderFromSource(const std::string&, api::ShaderType, const api::EffectDefinitions&,
                                           const std::string&) {
    return false;
}

std::int32_t DeviceEffectPass::inputIndexOf(const std::string& semantic) const {
    for (const auto& element : m_inputLayout) {
        if (element.semantic == semantic) {
            return element.index;
        }
    }
    return -1;
}

api::EffectDefinitions DeviceEffectPass::shaderDefinitions(const api::EffectDefinitions& shader) const {
    return mergeDefinitions(effectDefinitions(), m_passDefinitions, shader);
}

} // namespace F2::renderer::shared
