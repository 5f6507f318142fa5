#pragma once

#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IEffectPass.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11PassBinding.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/ShaderContainer.h"
#include "engine/renderer/shared/DeviceEffectPass.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::d3d11test {

// A vertex of the quad pass: position in device coordinates, texture coordinate, colour (red in the low
// byte) that multiplies the sampled texel.
struct QuadVertex {
    float x, y;
    float u, v;
    std::uint32_t color;
};

inline const api::VertexLayoutElement* quadLayout() {
    static const api::VertexLayoutElement elements[] = {
        {"a_position", api::VertexComponentType::Float32, 2, 0, sizeof(QuadVertex), 0, false, true},
        {"a_texCoord", api::VertexComponentType::Float32, 2, 8, sizeof(QuadVertex), 0, false, true},
        {"a_color", api::VertexComponentType::UInt8, 4, 16, sizeof(QuadVertex), 0, true, true},
    };
    return elements;
}
inline constexpr std::uint32_t kQuadLayoutCount = 3;

// A textured, coloured pass with shaders of its own, for tests and benchmarks that draw without effect
// scripts. States are whatever the test sets.
class QuadPass : public shared::DeviceEffectPass, public D3D11::D3D11PassBinding {
public:
    explicit QuadPass(D3D11::D3D11Device* device)
        : shared::DeviceEffectPass(device, "quad", {}, {})
        , m_device(device) {
        using gpu::ShaderBinding;
        using gpu::ShaderBindingKind;
        gpu::ShaderContainer vs;
        vs.stage = gpu::ShaderStage::vertex;
        vs.bindings = {ShaderBinding{ShaderBindingKind::attribute, "POSITION", 0, 0},
                       ShaderBinding{ShaderBindingKind::attribute, "TEXCOORD", 0, 1},
                       ShaderBinding{ShaderBindingKind::attribute, "COLOR", 0, 2}};
        vs.glsl = "#version 330 core\n"
                  "layout(location = 0) in vec2 a_position;\n"
                  "layout(location = 1) in vec2 a_texCoord;\n"
                  "layout(location = 2) in vec4 a_color;\n"
                  "out vec2 v_uv;\nout vec4 v_color;\n"
                  "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_uv = a_texCoord; v_color = "
                  "a_color; }\n";
        gpu::ShaderContainer ps;
        ps.stage = gpu::ShaderStage::pixel;
        ps.bindings = {ShaderBinding{ShaderBindingKind::sampler, "u_texture", 0, 0}};
        ps.glsl = "#version 330 core\n"
                  "in vec2 v_uv;\nin vec4 v_color;\n"
                  "uniform sampler2D u_texture;\n"
                  "out vec4 fragColor;\n"
                  "void main() { fragColor = texture(u_texture, v_uv) * v_color; }\n";
        m_vsBytes = vs.serialize();
        const std::vector<std::uint8_t> psBytes = ps.serialize();
        device->gpuDevice()->createVertexShader(m_vsBytes.data(), m_vsBytes.size(), &m_vs);
        device->gpuDevice()->createPixelShader(psBytes.data(), psBytes.size(), &m_ps);
        shared::DeviceEffectPass::setSamplerState(0, device->createSamplerState({}));
    }
    ~QuadPass() override {
        if (m_vs)
            m_vs->release();
        if (m_ps)
            m_ps->release();
    }

    void setBlend(const api::BlendDescription& desc) { setBlendState(m_device->createBlendState(desc)); }
    void setRasterizer(const api::RasterizerDescription& desc) {
        setRasterizerState(m_device->createRasterizerState(desc));
    }
    void setSampler(const api::SamplerDescription& desc) {
        shared::DeviceEffectPass::setSamplerState(0, m_device->createSamplerState(desc));
    }

    bool addShaderFromFile(const std::string&, api::ShaderType, const api::EffectDefinitions&,
                           const std::string&) override {
        return false;
    }
    bool finalizePass() override { return true; }

    gpu::IGpuVertexShader* vertexShader() const override { return m_vs; }
    gpu::IGpuPixelShader* pixelShader() const override { return m_ps; }
    std::vector<std::uint8_t> vertexShaderBytecode() const override { return m_vsBytes; }
    void bindConstantBuffer(std::uint32_t, api::IBuffer*) override {}

private:
    D3D11::D3D11Device* m_device;
    std::vector<std::uint8_t> m_vsBytes;
    gpu::IGpuVertexShader* m_vs = nullptr;
    gpu::IGpuPixelShader* m_ps = nullptr;
};

// Two triangles covering the pixel rectangle [left, right) x [top, bottom) of a w x h target.
inline void appendQuad(std::vector<QuadVertex>& out, float left, float top, float right, float bottom,
                       float w, float h, std::uint32_t color) {
    const float x0 = 2.0f * left / w - 1.0f;
    const float x1 = 2.0f * right / w - 1.0f;
    const float y0 = 1.0f - 2.0f * top / h;
    const float y1 = 1.0f - 2.0f * bottom / h;
    out.push_back({x0, y0, 0.0f, 0.0f, color});
    out.push_back({x1, y0, 1.0f, 0.0f, color});
    out.push_back({x0, y1, 0.0f, 1.0f, color});
    out.push_back({x1, y0, 1.0f, 0.0f, color});
    out.push_back({x1, y1, 1.0f, 1.0f, color});
    out.push_back({x0, y1, 0.0f, 1.0f, color});
}

} // namespace F2::renderer::d3d11test
