#include "engine/renderer/shared/EffectLoader.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/testing/EffectTestDevice.h"

#include <gtest/gtest.h>
#include <mutex>
#include <spdlog/sinks/base_sink.h>

namespace F2::renderer::shared {
namespace {

using test::EffectTestDevice;
using test::EffectTestResolver;

const std::string kResources = std::string(ZR_SOURCE_DIR) + "/resources";

// A loader over resources of its own, without the runtime until a test gives it one.
struct BareLoader {
    explicit BareLoader(EffectTestDevice& device)
        : loader(&device, &device, &manager) {
        manager.addResolver(&resolver);
    }
    EffectTestResolver resolver;
    ResourceManager manager{nullptr};
    EffectLoader loader;
};

class EffectLoaderTest : public ::testing::Test {
protected:
    EffectLoaderTest() {
        resolver.folder = kResources;
        manager.addResolver(&resolver);
    }

    std::unique_ptr<EffectData> load(const std::string& name,
                                     const api::EffectDefinitions& definitions = {}) {
        return loader.loadEffect(name, definitions);
    }
    // An effect script of one technique "t" holding the given passes.
    std::unique_ptr<EffectData> loadScript(const std::string& passes) {
        resolver.files["probe.lua"] = "technique \"t\" {\n" + passes + "\n}\n";
        return load("probe.lua");
    }
    DeviceEffectPass* firstPass(const EffectData& data) {
        return static_cast<DeviceEffectPass*>(data.techniqueByIndex(0)->pass(0));
    }

    EffectTestDevice device;
    EffectTestResolver resolver;
    ResourceManager manager{nullptr};
    EffectLoader loader{&device, &device, &manager};
    F2::test::LogCapture log;
};

// Every technique and pass the canvas resolves by name, and the blend each one needs.
TEST_F(EffectLoaderTest, CanvasEffectsDefineEveryPassTheCanvasUses) {
    auto data = load("canvas_effects.lua");
    ASSERT_TRUE(data) << ::testing::PrintToString(log.errors());
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
    EXPECT_EQ(data->defaultTechnique()->name(), "sprites");

    const api::BlendDescription alpha{{api::BlendFunc::src_alpha, api::BlendFunc::one_minus_src_alpha},
                                      {api::BlendFunc::one, api::BlendFunc::one_minus_src_alpha},
                                      15,
                                      true};
    const api::BlendDescription premultiplied{{api::BlendFunc::one, api::BlendFunc::one_minus_src_alpha},
                                              {api::BlendFunc::one, api::BlendFunc::one_minus_src_alpha},
                                              15,
                                              true};
    const api::BlendDescription masked{{api::BlendFunc::zero, api::BlendFunc::src_alpha},
                                       {api::BlendFunc::zero, api::BlendFunc::src_alpha},
                                       15,
                                       true};
    const api::BlendDescription none{};
    struct Case {
        const char* technique;
        const char* pass;
        const api::BlendDescription* blend;
        std::size_t samplers;
        std::size_t constantBuffers;
    };
    const Case cases[] = {
        {"sprites", "multiplicative", &alpha, 1, 2},
        {"sprites", "additive", &alpha, 1, 2},
        {"sprites", "blend", &alpha, 1, 2},
        {"sprites", "color_mask", &alpha, 1, 2},
        {"sprites", "multiplicative_premultiplied", &premultiplied, 1, 2},
        {"dual_texturing", "mask", &alpha, 2, 2},
        {"sprites", "masked_blend", &masked, 1, 2},
        {"sprites", "mul_alpha", nullptr, 1, 2},
        {"sprites", "inv_mul_alpha", nullptr, 1, 2},
        {"sprites", "text", &alpha, 1, 2},
        {"path", "fill", &alpha, 0, 1},
        {"path", "stroke", &alpha, 0, 1},
        {"gauss", "horizontal.3", &premultiplied, 1, 3},
        {"gauss", "horizontal.5", &premultiplied, 1, 3},
        {"gauss", "horizontal.7", &premultiplied, 1, 3},
        {"gauss", "vertical.3", &premultiplied, 1, 3},
        {"gauss", "vertical.5", &premultiplied, 1, 3},
        {"gauss", "vertical.7", &premultiplied, 1, 3},
        {"gauss", "final", &premultiplied, 1, 3},
        {"tiled", "uvclip", &premultiplied, 1, 2},
        {"color", "fill", &none, 0, 1},
        {"video", "yuv", &alpha, 3, 2},
    };
    for (const auto& c : cases) {
        auto* technique = data->techniqueByName(c.technique);
        ASSERT_NE(technique, nullptr) << c.technique;
        auto* pass = static_cast<DeviceEffectPass*>(technique->passByName(c.pass));
        ASSERT_NE(pass, nullptr) << c.technique << "/" << c.pass;
        if (c.blend != nullptr) {
            EXPECT_EQ(*pass->blendState()->description(), *c.blend) << c.pass;
        }
        EXPECT_EQ(pass->samplerCount(), c.samplers) << c.pass;
        EXPECT_EQ(pass->constantBufferLayouts().size(), c.constantBuffers) << c.pass;
        const auto& rasterizer = *pass->rasterizerState()->description();
        EXPECT_EQ(rasterizer.flags, api::front_ccw | api::depth_clip | api::multisampling | api::scissors);
    }
    // The default technique's passes in the order the canvas's blend modes expect none of.
    EXPECT_EQ(data->defaultTechnique()->defaultPass(),
              data->techniqueByName("sprites")->passByName("additive"));

    auto* uvclip = static_cast<DeviceEffectPass*>(data->techniqueByName("tiled")->passByName("uvclip"));
    EXPECT_EQ(uvclip->inputIndexOf("a_limits"), 1);
    auto* mask = static_cast<DeviceEffectPass*>(data->techniqueByName("dual_texturing")->passByName("mask"));
    EXPECT_EQ(mask->inputIndexOf("a_texCoord1"), 3);
    auto* gauss = static_cast<DeviceEffectPass*>(data->techniqueByName("gauss")->passByName("horizontal.5"));
    ASSERT_EQ(gauss->constantBufferLayouts().size(), 3u);
    EXPECT_EQ(gauss->constantBufferLayouts()[2].name, "gauss_filter");
    EXPECT_EQ(gauss->constantBufferLayouts()[2].bindPoints, bindVertex | bindFragment);
    EXPECT_EQ(gauss->constantBufferLayouts()[2].elements.size(), 3u);
    const auto* sampler = gauss->samplerState(0)->description();
    EXPECT_EQ(sampler->min_filter, api::TextureFilter::linear);
    EXPECT_EQ(sampler->wrap[0], api::TextureWrap::clamp);
    EXPECT_EQ(sampler->wrap[2], api::TextureWrap::normal_repeat);
}

TEST_F(EffectLoaderTest, ShaderFilesFollowTheDevicesVersions) {
    auto find = [&](const std::string& pass, api::ShaderType type) -> std::string {
        for (const auto& request : device.requests) {
            if (request.pass == pass && request.type == type) {
                return request.file;
            }
        }
        return "(none)";
    };
    ASSERT_TRUE(load("canvas_effects.lua"));
    EXPECT_EQ(find("stroke", api::ShaderType::fragment), "shaders/hlsl1000/path_stroke.fshader");
    EXPECT_EQ(find("stroke", api::ShaderType::vertex), "shaders/hlsl0910/path_stroke.vshader");
    EXPECT_EQ(find("horizontal.3", api::ShaderType::vertex),
              "shaders/hlsl0910/E9D0A8BD89675C517CB205F986D5D9020B317F66.vshader");
    EXPECT_EQ(find("mask", api::ShaderType::vertex),
              "shaders/hlsl0910/0D4634C96B2BE99F2E1CE270C991730936DC7B8F.vshader");
    EXPECT_EQ(find("text", api::ShaderType::fragment), "shaders/hlsl0910/text.fshader");

    EffectTestDevice d3d9;
    d3d9.preferredVersions = {"hlsl200"};
    EffectLoader d3d9Loader(&d3d9, &d3d9, &manager);
    ASSERT_TRUE(d3d9Loader.loadEffect("canvas_effects.lua", {}));
    device.requests = d3d9.requests;
    EXPECT_EQ(find("stroke", api::ShaderType::vertex), "shaders/hlsl200/path_stroke.vshader");
    EXPECT_EQ(find("final", api::ShaderType::fragment),
              "shaders/hlsl200/B311A9F65E17D29E58646CF2DD560987A067B565.fshader");
    EXPECT_EQ(find("text", api::ShaderType::fragment), "shaders/hlsl200/vertex_color_only.fshader");
}

TEST_F(EffectLoaderTest, UiEffectsOfferQrAndThePalette) {
    auto data = load("ui_effects.lua");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->defaultTechnique()->name(), "ui");
    auto* ui = data->techniqueByName("ui");
    ASSERT_NE(ui->passByName("qr"), nullptr);
    ASSERT_NE(ui->passByName("hsv_palette"), nullptr);
    EXPECT_EQ(static_cast<EffectPass*>(ui->passByName("qr"))->samplerCount(), 1u);
    EXPECT_EQ(static_cast<EffectPass*>(ui->passByName("hsv_palette"))->samplerCount(), 0u);
    EXPECT_EQ(ui->passByName("qr")->samplerState(0)->description()->min_filter, api::TextureFilter::nearest);
    ASSERT_NE(data->techniqueByName("hsv_palette"), nullptr);
    EXPECT_NE(data->techniqueByName("hsv_palette")->passByName("hsv_palette"), nullptr);
}

// Failures are logged, the effect is dropped with everything built so far, and the next
// load works as if nothing happened.
TEST_F(EffectLoaderTest, ScriptErrorsAreLoggedAndLoadingGoesOn) {
    struct Case {
        const char* name;
        std::string passes;
        std::string logged;
    };
    const std::string shaders =
        "shaders = { vertex_shader 'v' { file 'hlsl0910' 'shaders/hlsl0910/v.vshader' } }";
    const Case cases[] = {
        {"no shaders block", "pass 'p' { blend_state = blend_state {} }",
         "'shaders' block is missing from the pass definitions"},
        {"undefined constant",
         "pass 'p' { samplers = { sampler_state { min_filter = filter.bilinear } }, " + shaders + " }",
         "[string \"probe.lua\"]:2: Constant 'bilinear' is undefined. Possible values are: 'linear', "
         "'linear_mipmap_linear', 'linear_mipmap_nearest', 'nearest', 'nearest_mipmap_linear', "
         "'nearest_mipmap_nearest'"},
        {"no supported version",
         "pass 'p' { shaders = { fragment_shader 'f' { file 'glsl140' 'x', file 'metal11' 'y' } } }",
         "Fragment shader 't/p/f' has no supported source versions. Possible versions are: hlsl1000, "
         "hlsl0910"},
        {"no source location",
         "pass 'p' { shaders = { vertex_shader 'v' { { version = 'hlsl0910', "
         "is_source_block = true } } } }",
         "Vertex shader 't/p/v' has no source location defined."},
        {"source blocks are not compiled",
         "pass 'p' { shaders = { vertex_shader 'v' { source 'hlsl0910' 'x' } } }",
         "Vertex shader 't/p/v' compilation failed."},
        {"refused file", "pass 'p' { " + shaders + " }", "Vertex shader 't/p/v' compilation failed."},
        {"finalize fails", "pass 'fin' { " + shaders + " }", "Failed to finalize pass 't/fin'"},
        {"pass parameters not a table", "pass 'p' 'text'",
         "Invalid parameters type for a pass 'p': a table is expected"},
        {"bad shader parameter", "pass 'p' { shaders = { vertex_shader 'v' { colour = 1 } } }",
         "[string \"probe.lua\"]:2: Invalid parameter 'colour' of type number. Possible values are: "
         "definitions = {}, or list of source 'version' 'code' / file 'version' 'path'"},
        {"syntax error", "pass 'p' {",
         "[string \"probe.lua\"]:4: '}' expected (to close '{' at line 1) near <eof>"},
        {"native error", "pass 'p' { " + shaders + " }, EffectPass.getName(1)",
         "EffectPass method called without a pass"},
        {"pass disguised as a technique",
         "(function() local p = pass 'p' { " + shaders +
             " } debug.setmetatable(p, debug.getregistry().EffectTechnique) p:addPass(p) end)()",
         "EffectTechnique method called without a technique"},
    };
    device.failFinalize = {"fin"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        device.refuseFile = std::string(c.name) == "refused file"
                                ? std::function<bool(const std::string&)>([](const std::string& file) {
                                      return file == "shaders/hlsl0910/v.vshader";
                                  })
                                : nullptr;
        EXPECT_FALSE(loadScript(c.passes));
        EXPECT_TRUE(log.hasError(c.logged)) << ::testing::PrintToString(log.errors());
        EXPECT_TRUE(log.hasError("Failed to load effect: ")) << ::testing::PrintToString(log.errors());
        EXPECT_EQ(device.passesAlive, 0);

        device.refuseFile = nullptr;
        auto good = loadScript("pass 'ok' { " + shaders + " }");
        ASSERT_TRUE(good);
        EXPECT_NE(good->techniqueByName("t")->passByName("ok"), nullptr);
        good.reset();
        EXPECT_EQ(device.passesAlive, 0);
    }
}

TEST_F(EffectLoaderTest, MissingResourcesAndTheRuntimeRetry) {
    EXPECT_FALSE(load("nowhere.lua"));
    EXPECT_TRUE(log.hasError("Failed to load effect 'nowhere.lua': resource not found"));

    BareLoader bare(device);
    bare.resolver.files["probe.lua"] = "technique 't' {}";
    auto& bareLoader = bare.loader;
    log.clear();
    EXPECT_FALSE(bareLoader.loadEffect("probe.lua", {}));
    EXPECT_TRUE(log.hasError("Failed to load the effect runtime: file not found"));
    EXPECT_TRUE(log.hasError("Failed to load effect: "));
    EXPECT_FALSE(bareLoader.runtimeReady());

    bare.resolver.files["effects_runtime.lua"] = "this is not lua";
    log.clear();
    EXPECT_FALSE(bareLoader.loadEffect("probe.lua", {}));
    EXPECT_TRUE(log.hasError("Failed to load the effect runtime: [string \"effects_runtime.lua\"]:1:"));

    bare.resolver.files["effects_runtime.lua"] =
        resolver.load(ResourceKind::Script, "effects_runtime.lua")->readAll();
    auto data = bareLoader.loadEffect("probe.lua", {});
    ASSERT_TRUE(data);
    EXPECT_TRUE(bareLoader.runtimeReady());
    EXPECT_EQ(data->techniqueCount(), 1u);
}

TEST_F(EffectLoaderTest, StateTablesFallBackToDefaults) {
    const std::string shaders = "shaders = {}";
    struct BlendCase {
        std::string table;
        api::BlendDescription expected;
    };
    const BlendCase blends[] = {
        {"{ color = { source = blend_func.one, dest = blend_func.one } }",
         {{api::BlendFunc::one, api::BlendFunc::one}, {api::BlendFunc::one, api::BlendFunc::one}, 15, false}},
        {"{ color = 'wrong', color_mask = color_mask.red, enabled = 1 }", {{}, {}, 1, false}},
        {"{ alpha = { op = blend_op.rev_subtract }, enabled = true }",
         {{}, {api::BlendFunc::one, api::BlendFunc::zero, api::BlendOp::rev_subtract}, 15, true}},
    };
    for (const auto& c : blends) {
        auto data = loadScript("pass 'p' { blend_state = blend_state " + c.table + ", " + shaders + " }");
        ASSERT_TRUE(data) << c.table;
        EXPECT_EQ(*firstPass(*data)->blendState()->description(), c.expected) << c.table;
    }

    struct DepthCase {
        std::string table;
        api::StencilFaceDescription front, back;
        bool depthEnabled;
    };
    const api::StencilFaceDescription keepAlways{};
    const api::StencilFaceDescription keepEqual{.func = api::ComparisonFunc::equal};
    const api::StencilFaceDescription replaceNever{api::StencilOp::replace, api::StencilOp::keep,
                                                   api::StencilOp::keep, api::ComparisonFunc::never};
    const DepthCase depths[] = {
        {"{ stencil = { front_face = { func = comparision_func.equal } } }", keepEqual, keepEqual, false},
        {"{ stencil = { front_and_back = { fail_op = stencil_op.replace, func = comparision_func.never }, "
         "front_face = { func = comparision_func.equal } }, depth = { enabled = true } }",
         replaceNever, replaceNever, true},
        {"{ stencil = { back_face = { func = comparision_func.equal } } }", keepAlways, keepEqual, false},
        {"{ depth = true }", keepAlways, keepAlways, false},
    };
    for (const auto& c : depths) {
        auto data = loadScript("pass 'p' { depth_stencil_state = depth_stencil_state " + c.table + ", " +
                               shaders + " }");
        ASSERT_TRUE(data) << c.table;
        const auto& desc = *firstPass(*data)->depthStencilState()->description();
        EXPECT_EQ(desc.stencil.front_face, c.front) << c.table;
        EXPECT_EQ(desc.stencil.back_face, c.back) << c.table;
        EXPECT_EQ(desc.depth.enabled, c.depthEnabled) << c.table;
    }

    struct SamplerCase {
        std::string table;
        std::array<api::TextureWrap, 3> wrap;
    };
    using W = api::TextureWrap;
    const SamplerCase samplers[] = {
        {"{ wrap = { wrap.clamp } }", {W::clamp, W::normal_repeat, W::normal_repeat}},
        {"{ wrap = 0 }", {W::normal_repeat, W::normal_repeat, W::normal_repeat}},
        {"{ wrap = { wrap.mirrored_repeat, 'x', wrap.clamp } }",
         {W::mirrored_repeat, W::normal_repeat, W::clamp}},
    };
    for (const auto& c : samplers) {
        auto data = loadScript("pass 'p' { samplers = { sampler_state " + c.table + " }, " + shaders + " }");
        ASSERT_TRUE(data) << c.table;
        EXPECT_EQ(firstPass(*data)->samplerState(0)->description()->wrap, c.wrap) << c.table;
    }

    auto data = loadScript("pass 'p' { rasterizer_state = rasterizer_state { cull_mode = cull_mode.back, "
                           "front_ccw = false, scissors = true, depth_bias = 3, slope_scale = 'x' }, " +
                           shaders + " }");
    ASSERT_TRUE(data);
    const auto& rasterizer = *firstPass(*data)->rasterizerState()->description();
    EXPECT_EQ(rasterizer.cull_mode, api::CullMode::back);
    EXPECT_EQ(rasterizer.flags, api::depth_clip | api::multisampling | api::scissors);
    EXPECT_EQ(rasterizer.depth_bias, 3);
    EXPECT_EQ(rasterizer.slope_scale, 0.0f);

    // Numbers no integer can hold still read as some value, never as undefined behaviour.
    data = loadScript("pass 'p' { rasterizer_state = rasterizer_state { depth_bias = 0/0 }, "
                      "blend_state = blend_state { color_mask = 1/0 }, " +
                      shaders + " }");
    ASSERT_TRUE(data);
    EXPECT_EQ(firstPass(*data)->rasterizerState()->description()->depth_bias, 0);
}

TEST_F(EffectLoaderTest, LayoutsAndDefinitionsFromScripts) {
    auto data = loadScript(
        "pass 'p' { input_layout = { { 'a_position' }, 7, { 'a_color', 1, true } },"
        "  constant_layouts = { { { 'x', constant_types.vec2 } }, { name = 'n', bind_points = 2, 'bad', "
        "{ 'm', constant_types.mat4, 4 } } },"
        "  definitions = { 'A', { 'B', 2 }, { 'C' } },"
        "  shaders = { vertex_shader 'v' { definitions = { { 'B', 5 }, 'D' }, file 'hlsl0910' "
        "'shaders/hlsl0910/v.vshader' } } }");
    ASSERT_TRUE(data) << ::testing::PrintToString(log.errors());
    auto* pass = firstPass(*data);
    const std::vector<InputLayoutElement> layout = {{"a_position", 0, false}, {}, {"a_color", 1, true}};
    EXPECT_EQ(pass->inputLayout(), layout);
    ASSERT_EQ(pass->constantBufferLayouts().size(), 2u);
    EXPECT_EQ(pass->constantBufferLayouts()[0], (ConstantBufferLayout{"unknown", 1, {{"x", 5, 1}}}));
    EXPECT_EQ(pass->constantBufferLayouts()[1], (ConstantBufferLayout{"n", 2, {{"", 0, 1}, {"m", 14, 4}}}));
    const api::EffectDefinitions passDefinitions = {{"A", ""}, {"B", "2"}, {"C", ""}};
    EXPECT_EQ(pass->passDefinitions(), passDefinitions);
    ASSERT_EQ(device.requests.size(), 1u);
    const api::EffectDefinitions effective = {{"A", ""}, {"B", "5"}, {"C", ""}, {"D", ""}};
    EXPECT_EQ(device.requests[0].definitions, effective);
}

// Every line the logger writes, with its level, while installed.
class TraceCapture {
public:
    TraceCapture()
        : m_sink(std::make_shared<Sink>())
        , m_level(getLogger().level()) {
        setLogLevel(spdlog::level::trace);
        addLogSink(m_sink);
    }
    ~TraceCapture() {
        removeLogSink(m_sink);
        setLogLevel(m_level);
    }
    std::vector<std::string> lines(spdlog::level::level_enum level) {
        std::lock_guard lock(m_sink->mutex);
        std::vector<std::string> result;
        for (const auto& [lineLevel, text] : m_sink->lines) {
            if (lineLevel == level) {
                result.push_back(text);
            }
        }
        return result;
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex mutex;
        std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            std::lock_guard lock(mutex);
            lines.emplace_back(message.level, std::string(message.payload.data(), message.payload.size()));
        }
        void flush_() override {}
    };
    std::shared_ptr<Sink> m_sink;
    spdlog::level::level_enum m_level;
};

TEST_F(EffectLoaderTest, UnknownParametersWarnAndLoadingGoesOn) {
    TraceCapture capture;
    auto data = load("canvas_effects.lua");
    ASSERT_TRUE(data);
    resolver.files["probe.lua"] = "technique 't' { colour = 1, pass 'p' { colour = 2, 5, shaders = {} } }\n"
                                  "warning('plain note') error_log('plain error')";
    data = load("probe.lua");
    ASSERT_TRUE(data);
    EXPECT_NE(data->techniqueByName("t")->passByName("p"), nullptr);
    const std::vector<std::string> warnings = {
        "Unknown parameter '1' for pass 'p'",
        "Unknown parameter 'colour' for pass 'p'",
        "Passes support the following properties: 'blend_state', 'constant_layouts', 'default', "
        "'definitions', "
        "'depth_stencil_state', 'input_layout', 'rasterizer_state', 'samplers', 'shaders'",
        "Unknown parameter 'colour' for technique 't', technique supports only 'default' parameter and a "
        "list of "
        "passes",
        "plain note",
    };
    auto traced = capture.lines(spdlog::level::trace);
    // Table traversal order decides the order of a pass's warnings.
    std::sort(traced.begin(), traced.begin() + std::min<std::size_t>(2, traced.size()));
    EXPECT_EQ(traced, warnings);
    EXPECT_EQ(capture.lines(spdlog::level::err), std::vector<std::string>{"plain error"});
}

TEST_F(EffectLoaderTest, EffectDefinitionsReachEveryPass) {
    resolver.files["probe.lua"] = "technique 't' { pass 'p' { shaders = { vertex_shader 'v' { "
                                  "file 'hlsl0910' 'shaders/hlsl0910/v.vshader' } } } }";
    auto data = load("probe.lua", {{"X", "1"}});
    ASSERT_TRUE(data);
    EXPECT_EQ(firstPass(*data)->effectDefinitions(), (api::EffectDefinitions{{"X", "1"}}));
    ASSERT_EQ(device.requests.size(), 1u);
    EXPECT_EQ(device.requests[0].definitions, (api::EffectDefinitions{{"X", "1"}}));
    EXPECT_EQ(data->name(), "probe.lua");
}

// A script may keep handles where the next script finds them; once their effect is gone they fail
// like any bad call, and loading goes on.
TEST_F(EffectLoaderTest, KeptHandlesFailCleanlyOnceTheirEffectIsGone) {
    resolver.files["keeper.lua"] = "local kept = debug.getregistry()\n"
                                   "kept.technique = factories.create_technique('extra')\n"
                                   "kept.pass = pass 'p' { shaders = {} }\n"
                                   "kept.create = factories.create_technique\n"
                                   "technique 't' { kept.pass }\n";
    auto keeper = load("keeper.lua");
    ASSERT_TRUE(keeper) << ::testing::PrintToString(log.errors());
    resolver.files["user.lua"] = "assert(debug.getregistry().pass:getName() == 'p') technique 'u' {}";
    EXPECT_TRUE(load("user.lua")) << "handles work while their effect lives";
    keeper.reset();
    EXPECT_EQ(device.passesAlive, 0);

    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"debug.getregistry().technique:addPass(pass 'q' { shaders = {} })",
         "invalid object (EffectTechnique)"},
        {"debug.getregistry().technique:setDefault()", "invalid object (EffectTechnique)"},
        {"debug.getregistry().pass:setBlendState(blend_state {})", "invalid object (EffectPass)"},
        {"debug.getregistry().pass:getName()", "invalid object (EffectPass)"},
        {"technique 't' { debug.getregistry().pass }", "invalid object (EffectPass)"},
        {"debug.getregistry().create('late')", "invalid object (EffectData)"},
    };
    for (const auto& c : cases) {
        log.clear();
        resolver.files["user.lua"] = c.code;
        EXPECT_FALSE(load("user.lua")) << c.code;
        EXPECT_TRUE(log.hasError(std::string("Failed to load effect: ") + c.error))
            << c.code << ": " << ::testing::PrintToString(log.errors());
        EXPECT_EQ(device.passesAlive, 0);
    }
    EXPECT_TRUE(load("canvas_effects.lua"));
}

// Scripts share one Lua state, but what one assigns is its own, and the runtime they all rely on
// cannot be changed from a script.
TEST_F(EffectLoaderTest, ScriptsCannotChangeTheRuntime) {
    struct Case {
        const char* code;
        const char* error; // empty: the script loads
    };
    const Case cases[] = {
        {"factories = nil strict_checks = false technique = nil shared = 1", ""},
        {"_G.factories = nil _G.definitions = nil", ""},
        {"rawset(blend_func, 'one', 7) rawset(factories, 'create_pass', false)", ""},
        {"assert(shared == nil and blend_func.one == 1 and definitions ~= nil)", ""},
        {"blend_func.one = 7", "the effect runtime is read-only: cannot set 'one'"},
        {"factories.create_technique = nil",
         "the effect runtime is read-only: cannot set 'create_technique'"},
        {"string.format = nil", "the effect runtime is read-only: cannot set 'format'"},
        {"setmetatable(blend_func, nil)", "cannot change a protected metatable"},
        {"getmetatable('').__index.format = nil", "attempt to index a boolean value"},
    };
    for (const auto& c : cases) {
        log.clear();
        resolver.files["probe.lua"] = std::string(c.code) + "\ntechnique 't' { pass 'p' { shaders = {} } }";
        auto data = load("probe.lua");
        if (*c.error == '\0') {
            EXPECT_TRUE(data) << c.code << ": " << ::testing::PrintToString(log.errors());
        } else {
            EXPECT_FALSE(data) << c.code;
            EXPECT_TRUE(log.hasError(c.error)) << c.code << ": " << ::testing::PrintToString(log.errors());
        }
    }
    log.clear();
    auto data = load("canvas_effects.lua");
    ASSERT_TRUE(data) << ::testing::PrintToString(log.errors());
    const auto* premultiplied =
        data->techniqueByName("gauss")->passByName("final")->blendState()->description();
    EXPECT_EQ(premultiplied->color.source, api::BlendFunc::one);
    EXPECT_EQ(premultiplied->color.dest, api::BlendFunc::one_minus_src_alpha);
}

TEST_F(EffectLoaderTest, EndlessScriptsAreStopped) {
    const char* endless[] = {
        "while true do end",
        "local function again() return again() end again()",
        "while true do pcall(function() while true do end end) end",
        "technique 't' { pass 'p' { shaders = (function() while true do end end)() } }",
    };
    for (const char* code : endless) {
        log.clear();
        resolver.files["probe.lua"] = code;
        EXPECT_FALSE(load("probe.lua")) << code;
        EXPECT_TRUE(
            log.hasError("Failed to load effect: [string \"probe.lua\"]:1: stopped: more than 10000000 "
                         "instructions"))
            << code << ": " << ::testing::PrintToString(log.errors());
        EXPECT_EQ(device.passesAlive, 0);
    }
    // Recursion without end runs out of stack first.
    resolver.files["probe.lua"] = "local function deeper(n) return 1 + deeper(n + 1) end deeper(1)";
    EXPECT_FALSE(load("probe.lua"));
    EXPECT_TRUE(load("canvas_effects.lua"));

    BareLoader bare(device);
    bare.resolver.files["effects_runtime.lua"] = "while true do end";
    bare.resolver.files["probe.lua"] = "technique 't' {}";
    log.clear();
    EXPECT_FALSE(bare.loader.loadEffect("probe.lua", {}));
    EXPECT_TRUE(
        log.hasError("Failed to load the effect runtime: [string \"effects_runtime.lua\"]:1: stopped: "
                     "more than 10000000 instructions"))
        << ::testing::PrintToString(log.errors());
}

} // namespace
} // namespace F2::renderer::shared
