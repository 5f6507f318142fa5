#include "engine/io/testing/PackContext.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/d3d9/D3D9EffectPass.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/testing/RecordFixture.h"
#include "engine/renderer/shared/EffectShaderFile.h"

namespace F2::renderer::d3d9test {
namespace {

using D3D9::D3D9EffectPass;
using gpu::GpuStatus;
using shared::ConstantType;

shared::ConstantBufferLayout layout(std::int32_t bindPoints, std::vector<ConstantType> types) {
    shared::ConstantBufferLayout result;
    result.bindPoints = bindPoints;
    for (ConstantType type : types)
        result.elements.push_back({"c", static_cast<std::int32_t>(type), 1});
    return result;
}

class D3D9EffectTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
        m_engine->clearLog();
    }
    std::unique_ptr<D3D9EffectPass> makePass(const std::string& name = "p") {
        return std::make_unique<D3D9EffectPass>(m_device, name, api::EffectDefinitions{});
    }

    test::PackContext m_pack;
    D3D9::D3D9Device* m_device = nullptr;
};

TEST_F(D3D9EffectTest, ConstantsLiveInTheRegisterFileFromTheirSlotsStart) {
    auto pass = makePass();
    pass->setConstantBufferLayout(0, layout(shared::bindVertex, {ConstantType::vec4}));
    pass->setConstantBufferLayout(1, layout(shared::bindFragment, {ConstantType::sampler}));
    pass->setConstantBufferLayout(2, layout(shared::bindVertex | shared::bindFragment,
                                            {ConstantType::vec4, ConstantType::float_, ConstantType::vec2}));
    pass->setConstantBufferLayout(3, layout(shared::bindVertex, {ConstantType::mat4}));
    EXPECT_EQ(pass->registerStart(0), -1);
    // A pass without shaders still finalises.
    EXPECT_TRUE(pass->finalizePass());
    EXPECT_EQ(pass->registerStart(0), 0);
    EXPECT_EQ(pass->registerStart(1), 1);
    EXPECT_EQ(pass->registerStart(2), 2);
    EXPECT_EQ(pass->registerStart(3), 5) << "each element starts a register of its own";

    const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    api::BufferDescription desc;
    desc.size = sizeof values;
    desc.type = api::BufferType::Constant;
    desc.initialData = values;
    api::IBuffer* buffer = m_device->createBuffer(desc);
    pass->uploadConstants(2, buffer);
    pass->uploadConstants(2, buffer);
    EXPECT_EQ(calls("Set"),
              (std::vector<std::string>{"SetVertexShaderConstantF 2 3 [1,2,3,4,5,6,7,8] -> S_OK",
                                        "SetPixelShaderConstantF 2 3 [1,2,3,4,5,6,7,8] -> S_OK"}))
        << "an unchanged buffer is uploaded once";

    m_engine->clearLog();
    const float changed[4] = {0, 0, 0, 1};
    buffer->update(0, sizeof changed, changed);
    m_engine->failCall("SetPixelShaderConstantF", GpuStatus::d3d9InvalidCall);
    pass->uploadConstants(2, buffer);
    EXPECT_TRUE(m_log.hasError("Failed SetPixelShaderConstantF"));
    pass->uploadConstants(2, buffer);
    EXPECT_EQ(calls("Set").size(), 2u) << "a failed upload still counts as done";
    pass->uploadConstants(7, buffer);
    EXPECT_EQ(calls("Set").size(), 2u);
    m_device->releaseBuffer(buffer);
}

TEST_F(D3D9EffectTest, ShadersComeFromThePackAndAreShared) {
    auto first = makePass("first");
    ASSERT_TRUE(
        first->addShaderFromFile("default", api::ShaderType::vertex, {}, "shaders/hlsl200/default.vshader"));
    ASSERT_TRUE(first->addShaderFromFile("color_mul", api::ShaderType::fragment, {},
                                         "shaders/hlsl200/color_mul.fshader"));
    auto second = makePass("second");
    ASSERT_TRUE(
        second->addShaderFromFile("default", api::ShaderType::vertex, {}, "shaders/hlsl200/default.vshader"));
    EXPECT_EQ(second->vertexShader(), first->vertexShader());
    ASSERT_TRUE(second->addShaderFromFile("default", api::ShaderType::vertex, {{"DUAL_TEXTURING", ""}},
                                          "shaders/hlsl200/default.vshader"));
    EXPECT_NE(second->vertexShader(), first->vertexShader());
    EXPECT_EQ(calls("CreateVertexShader").size(), 2u);
    EXPECT_FALSE(second->addShaderFromSource("default", api::ShaderType::vertex, {}, "void main() {}"));

    EXPECT_FALSE(
        second->addShaderFromFile("nope", api::ShaderType::fragment, {}, "shaders/hlsl200/nope.fshader"));
    EXPECT_TRUE(m_log.hasError("Failed to load 'nope' from 'shaders/hlsl200/nope.fshader'"));
    m_engine->failCall("CreatePixelShader", GpuStatus::d3d9InvalidCall);
    EXPECT_FALSE(second->addShaderFromFile("color_add", api::ShaderType::fragment, {},
                                           "shaders/hlsl200/color_add.fshader"));
    EXPECT_TRUE(
        m_log.hasError("Failed to create shader 'color_add' from 'shaders/hlsl200/color_add.fshader'"));

    // The current pair goes with the pass that set it.
    ASSERT_TRUE(first->finalizePass());
    m_engine->clearLog();
    first.reset();
    EXPECT_EQ(calls("Set"),
              (std::vector<std::string>{"SetVertexShader null -> S_OK", "SetPixelShader null -> S_OK"}));
}

TEST_F(D3D9EffectTest, TheCanvasEffectLoadsTheShadersOfTheDevicesShaderModel) {
    struct Case {
        std::uint32_t pixelShaderMajor;
        const char* strokeShader;
    };
    for (const Case& c :
         {Case{3, "shaders/hlsl300/path_stroke.vshader"}, Case{2, "shaders/hlsl200/path_stroke.vshader"}}) {
        SCOPED_TRACE(c.strokeShader);
        gpu::DeviceCaps9 caps;
        caps.pixelShaderVersion = gpu::pixelShaderVersion9(c.pixelShaderMajor, 0);
        m_engine->setDeviceCaps9(caps);
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
        api::IEffect* effect = m_device->createEffect("canvas_effects.lua", {});
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(m_device->createEffect("canvas_effects.lua", {}), effect);
        EXPECT_NE(m_device->findShader(c.strokeShader, {}, nullptr), nullptr);
        EXPECT_NE(m_device->findShader("shaders/hlsl200/blur.fshader", {{"LOOKUPS", "1"}}, nullptr), nullptr);
        m_device->releaseEffect(effect);
        m_device->releaseEffect(effect);
    }
    EXPECT_TRUE(m_log.errors().empty()) << m_log.errors().front();
}

} // namespace
} // namespace F2::renderer::d3d9test
