#pragma once

#include "engine/renderer/api/EffectTypes.h"
#include "engine/renderer/api/IEffectPass.h"
#include "engine/renderer/shared/EffectLayouts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace F2::renderer::shared {

class EffectTechnique;

// The pass as effect scripts fill it; the back-ends implement the filling.
class EffectPass : public api::IEffectPass {
public:
    EffectPass(std::string name, api::EffectDefinitions effectDefinitions);
    ~EffectPass() override = default;
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    virtual void setInputLayout(const std::vector<InputLayoutElement>& layout) = 0;
    virtual void setConstantBufferLayout(unsigned slot, const ConstantBufferLayout& layout) = 0;
    virtual void setSamplerState(unsigned slot, api::ISamplerState* state) = 0;
    virtual void setBlendState(api::IBlendState* state) = 0;
    virtual void setRasterizerState(api::IRasterizerState* state) = 0;
    virtual void setDepthStencilState(api::IDepthStencilState* state) = 0;
    virtual void setPassDefinitions(const api::EffectDefinitions& definitions) = 0;
    virtual std::vector<std::string> getPreferredShaderVersion() const = 0;
    virtual bool addShaderFromSource(const std::string& name, api::ShaderType type,
                                     const api::EffectDefinitions& definitions,
                                     const std::string& source) = 0;
    virtual bool addShaderFromFile(const std::string& name, api::ShaderType type,
                                   const api::EffectDefinitions& definitions, const std::string& path) = 0;
    virtual bool finalizePass() = 0;

    // The shader input that `semantic` feeds, or -1.
    virtual std::int32_t inputIndexOf(const std::string& semantic) const = 0;
    virtual std::size_t samplerCount() const = 0;

    const std::string& getName() const { return m_name; }
    const api::EffectDefinitions& effectDefinitions() const { return m_effectDefinitions; }
    EffectTechnique* technique() const { return m_technique; }
    bool isDefault() const { return m_default; }

    void setDefault();
    void setTechnique(EffectTechnique* technique);
    // Used by the technique when another pass becomes its default.
    void clearDefaultFlag() { m_default = false; }
    void setDefaultFlag() { m_default = true; }

private:
    EffectTechnique* m_technique = nullptr;
    std::string m_name;
    api::EffectDefinitions m_effectDefinitions;
    bool m_default = false;
};

} // namespace F2::renderer::shared
