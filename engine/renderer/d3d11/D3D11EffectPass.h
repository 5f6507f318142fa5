#pragma once

#include "engine/renderer/d3d11/D3D11PassBinding.h"
#include "engine/renderer/shared/DeviceEffectPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {
class ResourceManager;
} // namespace F2

namespace F2::renderer::D3D11 {

class D3D11Device;
class D3D11Buffer;

// A pass on the Direct3D 11 road: shaders come precompiled from the resource pack.
class D3D11EffectPass : public shared::DeviceEffectPass, public D3D11PassBinding {
public:
    // `resources` null: the device's effect loader's (the application's) resource manager.
    D3D11EffectPass(D3D11Device* device, std::string name, api::EffectDefinitions effectDefinitions,
                    const ResourceManager* resources = nullptr);
    ~D3D11EffectPass() override;

    bool addShaderFromFile(const std::string& name, api::ShaderType type,
                           const api::EffectDefinitions& definitions, const std::string& path) override;
    bool finalizePass() override;

    gpu::IGpuVertexShader* vertexShader() const override { return m_vertexShader; }
    gpu::IGpuPixelShader* pixelShader() const override { return m_pixelShader; }
    std::vector<std::uint8_t> vertexShaderBytecode() const override { return m_vertexCode; }
    void bindConstantBuffer(std::uint32_t slot, api::IBuffer* buffer) override;

    // The versions this device runs, best first.
    static std::vector<std::string> preferredVersions(const D3D11Device* device);

protected:
    void constantBufferLayoutAdded() override;

private:
    struct Binding {
        std::int64_t changeCounter = -1;
        const api::IBuffer* buffer = nullptr;
    };

    const ResourceManager* resources() const;

    D3D11Device* m_device;
    const ResourceManager* m_resources;
    gpu::IGpuVertexShader* m_vertexShader = nullptr;
    gpu::IGpuPixelShader* m_pixelShader = nullptr;
    std::vector<std::uint8_t> m_vertexCode;
    std::vector<Binding> m_bindings;
};

} // namespace F2::renderer::D3D11
