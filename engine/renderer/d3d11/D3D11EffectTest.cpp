#include "engine/renderer/d3d11/D3D11Effect.h"

#include "engine/io/ResourceManager.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/d3d11/D3D11EffectPass.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"
#include "engine/renderer/gpu/ShaderContainer.h"
#include "engine/renderer/shared/EffectShaderFile.h"
#include "engine/renderer/shared/testing/EffectTestDevice.h"

#include <gtest/gtest.h>

namespace F2::renderer::d3d11test {
namespace {

using D3D11::D3D11EffectPass;

std::string containerText(gpu::ShaderStage stage) {
    gpu::ShaderContainer container;
    container.stage = stage;
    container.glsl = "#version 330 core\nvoid main() {}\n";
    const auto bytes = container.serialize();
    return std::string(bytes.begin(), bytes.end());
}

class D3D11EffectTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        const auto vertex = containerText(gpu::ShaderStage::vertex);
        const auto pixel = containerText(gpu::ShaderStage::pixel);
        for (const char* folder : {"hlsl0910", "hlsl1000"}) {
            const std::string prefix = std::string("shaders/") + folder + "/";
            resolver.files[prefix + "default.vshader"] = vertex;
            resolver.files[prefix + "color_mul.fshader"] = pixel;
            resolver.files[shared::shaderVariantPath(prefix + "default.vshader", {{"DUAL_TEXTURING", ""}})] =
                vertex;
        }
        manager.addResolver(&resolver);
        device = initDevice();
        ASSERT_NE(device, nullptr);
        m_engine->clearLog();
    }

    std::unique_ptr<D3D11EffectPass> makePass(const std::string& name,
                                              api::EffectDefinitions definitions = {}) {
        return std::make_unique<D3D11EffectPass>(device, name, std::move(definitions), &manager);
    }

    shared::test::EffectTestResolver resolver;
    ResourceManager manager{nullptr};
    D3D11::D3D11Device* device = nullptr;
};

TEST_F(D3D11EffectTest, PassesPreferTheVersionsOfTheFeatureLevel) {
    EXPECT_EQ(makePass("p")->getPreferredShaderVersion(), (std::vector<std::string>{"hlsl1000", "hlsl0910"}));

    m_swapChain.reset();
    m_engine->setMaxFeatureLevel(gpu::FeatureLevel::level_9_3);
    device = initDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(makePass("p")->getPreferredShaderVersion(), std::vector<std::string>{"hlsl0910"});
}

TEST_F(D3D11EffectTest, ShadersComeFromThePackAndAreShared) {
    auto first = makePass("first");
    ASSERT_TRUE(
        first->addShaderFromFile("default", api::ShaderType::vertex, {}, "shaders/hlsl0910/default.vshader"));
    ASSERT_TRUE(first->addShaderFromFile("color_mul", api::ShaderType::fragment, {},
                                         "shaders/hlsl1000/color_mul.fshader"));
    EXPECT_NE(first->vertexShader(), nullptr);
    EXPECT_NE(first->pixelShader(), nullptr);
    EXPECT_EQ(first->vertexShaderBytecode().size(), containerText(gpu::ShaderStage::vertex).size());

    auto second = makePass("second");
    ASSERT_TRUE(second->addShaderFromFile("default", api::ShaderType::vertex, {},
                                          "shaders/hlsl0910/default.vshader"));
    EXPECT_EQ(second->vertexShader(), first->vertexShader());
    EXPECT_EQ(second->vertexShaderBytecode(), first->vertexShaderBytecode());
    EXPECT_EQ(m_engine->countStartingWith("createVertexShader"), 1u);

    // Definitions make a variant of its own, found under its digest name.
    auto dual = makePass("dual");
    ASSERT_TRUE(dual->addShaderFromFile("default", api::ShaderType::vertex, {{"DUAL_TEXTURING", ""}},
                                        "shaders/hlsl0910/default.vshader"));
    EXPECT_NE(dual->vertexShader(), first->vertexShader());
    EXPECT_EQ(m_engine->countStartingWith("createVertexShader"), 2u);
    // Source blocks are never compiled here.
    EXPECT_FALSE(dual->addShaderFromSource("default", api::ShaderType::vertex, {}, "void main() {}"));
}

TEST_F(D3D11EffectTest, ShaderFailuresAreLogged) {
    auto pass = makePass("p");
    EXPECT_FALSE(pass->addShaderFromFile("blur", api::ShaderType::fragment, {{"LOOKUPS", "1"}},
                                         "shaders/hlsl0910/blur.fshader"));
    EXPECT_TRUE(
        m_sink->contains(spdlog::level::err, "Failed to load 'blur' from 'shaders/hlsl0910/blur.fshader'"));

    EXPECT_FALSE(pass->addShaderFromFile("odd", static_cast<api::ShaderType>(2), {},
                                         "shaders/hlsl0910/default.vshader"));
    EXPECT_TRUE(m_sink->contains(spdlog::level::err, "Unknown type of shader"));
    EXPECT_TRUE(m_sink->contains(spdlog::level::err,
                                 "Failed to create shader 'odd' from 'shaders/hlsl0910/default.vshader'"));

    m_engine->failCall("createPixelShader", gpu::GpuStatus::invalidArg);
    EXPECT_FALSE(pass->addShaderFromFile("color_mul", api::ShaderType::fragment, {},
                                         "shaders/hlsl0910/color_mul.fshader"));
    EXPECT_TRUE(m_sink->contains(
        spdlog::level::err, "Failed to create shader 'color_mul' from 'shaders/hlsl0910/color_mul.fshader'"));
    EXPECT_EQ(pass->pixelShader(), nullptr);
    // A failed creation is not cached: the next pass tries again.
    auto next = makePass("next");
    EXPECT_TRUE(next->addShaderFromFile("color_mul", api::ShaderType::fragment, {},
                                        "shaders/hlsl0910/color_mul.fshader"));
}

TEST_F(D3D11EffectTest, FinalizingBindsTheShadersAndDestroyingUnbindsThem) {
    auto pass = makePass("p");
    ASSERT_TRUE(
        pass->addShaderFromFile("default", api::ShaderType::vertex, {}, "shaders/hlsl0910/default.vshader"));
    ASSERT_TRUE(pass->addShaderFromFile("color_mul", api::ShaderType::fragment, {},
                                        "shaders/hlsl0910/color_mul.fshader"));
    m_engine->clearLog();
    EXPECT_TRUE(pass->finalizePass());
    EXPECT_EQ(m_engine->countStartingWith("vsSetShader vs#"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("psSetShader ps#"), 1u);
    pass.reset();
    EXPECT_EQ(m_engine->countStartingWith("vsSetShader null"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("psSetShader null"), 1u);
}

TEST_F(D3D11EffectTest, ConstantBuffersBindToTheirStagesOnce) {
    auto pass = makePass("p");
    pass->setConstantBufferLayout(0, {"resolution", shared::bindVertex, {{"resolution", 7, 1}}});
    pass->setConstantBufferLayout(2, {"gauss_filter", shared::bindVertex | shared::bindFragment, {}});
    api::BufferDescription desc;
    desc.size = 48;
    desc.usage = api::ResourceUsage::Dynamic;
    desc.cpuAccess = api::CpuAccess::Write;
    desc.type = api::BufferType::Constant;
    auto* first = device->createBuffer(desc);
    auto* second = device->createBuffer(desc);
    m_engine->clearLog();

    pass->bindConstantBuffer(0, first);
    pass->bindConstantBuffer(0, first);
    EXPECT_EQ(m_engine->countStartingWith("vsSetConstantBuffers 0"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("psSetConstantBuffers"), 0u);
    // A changed buffer is bound again, though its platform buffer is the same.
    const float resolution[4] = {640, 480, 0, 0};
    ASSERT_TRUE(first->update(0, sizeof resolution, resolution));
    pass->bindConstantBuffer(0, first);
    EXPECT_EQ(m_engine->countStartingWith("vsSetConstantBuffers 0"), 2u);
    pass->bindConstantBuffer(0, second);
    EXPECT_EQ(m_engine->countStartingWith("vsSetConstantBuffers 0"), 3u);

    pass->bindConstantBuffer(2, first);
    EXPECT_EQ(m_engine->countStartingWith("vsSetConstantBuffers 2"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("psSetConstantBuffers 2"), 1u);
    // Slots without a layout bind nothing.
    pass->bindConstantBuffer(3, first);
    EXPECT_EQ(m_engine->countStartingWith("vsSetConstantBuffers 3"), 0u);

    device->releaseBuffer(first);
    device->releaseBuffer(second);
}

TEST_F(D3D11EffectTest, EffectWithoutContentIsDropped) {
    resolver.files["broken.lua"] = "technique 't' { pass 'p' {} }";
    EXPECT_EQ(D3D11::D3D11Effect::create(device, "broken.lua", {}), nullptr);
    EXPECT_EQ(D3D11::D3D11Effect::create(device, "missing.lua", {}), nullptr);
    for (auto* resource : device->resources()) {
        EXPECT_EQ(dynamic_cast<D3D11::D3D11Effect*>(resource), nullptr);
    }
}

} // namespace
} // namespace F2::renderer::d3d11test
