#pragma once

#include "engine/renderer/d3d9/D3D9PassBinding.h"
#include "engine/renderer/shared/DeviceEffectPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2::renderer::D3D9 {

class D3D9Device;

// A pass on the Direct3D 9 road: shaders come precompiled from the resource pack, and every constant buffer
// of the pass lives in the one register file of its stages, from the register start its slot gets.
class D3D9EffectPass : public shared::DeviceEffectPass, public D3D9PassBinding {
public:
    D3D9EffectPass(D3D9Device* device, std::string name, api::EffectDefinitions effectDefinitions);
    ~D3D9EffectPass() override;

    bool addShaderFromFile(const std::string& name, api::ShaderType type,
                           const api::EffectDefinitions& definitions, const std::string& path) override;
    // Assigns the register starts and makes the pass's shaders the current ones.
    bool finalizePass() override;

    gpu::IGpu9VertexShader* vertexShader() const override { return m_vertexShader; }
    gpu::IGpu9PixelShader* pixelShader() const override { return m_pixelShader; }
    void uploadConstants(std::uint32_t slot, api::IBuffer* buffer) override;

    // -1 before finalizePass.
    std::int32_t registerStart(std::uint32_t slot) const;

    // The shader versions this device runs, best first.
    static std::vector<std::string> preferredVersions(const D3D9Device* device);

protected:
    void constantBufferLayoutAdded() override;

private:
    struct Binding {
        std::int32_t registerStart = -1;
        std::int32_t uploadedChanges = -1;
    };

    D3D9Device* m_device;
    gpu::IGpu9VertexShader* m_vertexShader = nullptr;
    gpu::IGpu9PixelShader* m_pixelShader = nullptr;
    std::vector<Binding> m_bindings;
};

} // namespace F2::renderer::D3D9
