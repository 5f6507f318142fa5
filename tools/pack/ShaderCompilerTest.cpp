#include "tools/pack/ShaderCompiler.h"

#include "engine/io/PackWriter.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"
#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectLoader.h"
#include "engine/renderer/shared/testing/EffectTestDevice.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace F2::pack {
namespace {

using renderer::gpu::ShaderBinding;
using renderer::gpu::ShaderBindingKind;
using renderer::gpu::ShaderContainer;
using renderer::gpu::ShaderStage;

const std::string kResources = std::string(ZR_SOURCE_DIR) + "/resources";

// The shipped sources packed as the build packs them.
class ShaderPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PackWriter writer;
        ShaderCompiler compiler;
        ASSERT_TRUE(writer.addFile("effects_runtime.lua", kResources + "/effects_runtime.lua"));
        ASSERT_TRUE(writer.addFile("canvas_effects.lua", kResources + "/canvas_effects.lua"));
        ASSERT_TRUE(writer.addFile("ui_effects.lua", kResources + "/ui_effects.lua"));
        ASSERT_TRUE(compiler.addShaders(writer, kResources + "/shaders-src",
                                        kResources + "/shaders-src/variants.txt"))
            << compiler.error();
        s_bytes = std::make_shared<const std::vector<std::uint8_t>>(writer.build());
    }

    ShaderPackTest()
        : pack(s_bytes, "test.vdat") {}

    std::optional<ShaderContainer> container(const std::string& name) const {
        auto source = pack.open(name);
        if (!source) {
            return std::nullopt;
        }
        const auto bytes = source->readAllBytes();
        return ShaderContainer::parse(bytes.data(), bytes.size());
    }

    static inline std::shared_ptr<const std::vector<std::uint8_t>> s_bytes;
    F2::io::ResourcePack pack;
};

TEST_F(ShaderPackTest, ContainersCarryTheBindingsOfTheirSource) {
    using K = ShaderBindingKind;
    struct Case {
        std::string name;
        ShaderStage stage;
        std::vector<ShaderBinding> bindings;
    };
    const Case cases[] = {
        {"shaders/hlsl0910/default.vshader",
         ShaderStage::vertex,
         {{K::uniformBlock, "resolution", 0, 0},
          {K::attribute, "POSITION", 0, 0},
          {K::attribute, "COLOR", 0, 1},
          {K::attribute, "TEXCOORD", 0, 2}}},
        // default.vshader with DUAL_TEXTURING
        {"shaders/hlsl1000/0D4634C96B2BE99F2E1CE270C991730936DC7B8F.vshader",
         ShaderStage::vertex,
         {{K::uniformBlock, "resolution", 0, 0},
          {K::attribute, "POSITION", 0, 0},
          {K::attribute, "COLOR", 0, 1},
          {K::attribute, "TEXCOORD", 0, 2},
          {K::attribute, "TEXCOORD", 1, 3}}},
        // The Direct3D 9 folders hold their constants in the stage's register file.
        {"shaders/hlsl200/uvclip.vshader",
         ShaderStage::vertex,
         {{K::uniformBlock, "zr_vs_registers", 0, 0},
          {K::attribute, "POSITION", 0, 0},
          {K::attribute, "TEXCOORD", 0, 1},
          {K::attribute, "TEXCOORD", 1, 2}}},
        // blur.fshader with LOOKUPS=1
        {"shaders/hlsl200/B311A9F65E17D29E58646CF2DD560987A067B565.fshader",
         ShaderStage::pixel,
         {{K::sampler, "s_texture", 0, 0}, {K::uniformBlock, "zr_ps_registers", 0, 0}}},
        {"shaders/hlsl300/yuv.fshader",
         ShaderStage::pixel,
         {{K::sampler, "s_textureY", 0, 0},
          {K::sampler, "s_textureU", 0, 1},
          {K::sampler, "s_textureV", 0, 2}}},
        {"shaders/hlsl1000/path_stroke.fshader", ShaderStage::pixel, {}},
    };
    for (const auto& c : cases) {
        auto shader = container(c.name);
        ASSERT_TRUE(shader) << c.name;
        EXPECT_EQ(shader->stage, c.stage) << c.name;
        EXPECT_EQ(shader->bindings, c.bindings) << c.name;
        EXPECT_TRUE(shader->glsl.starts_with("#version 330 core\n")) << c.name;
        EXPECT_EQ(shader->glsl.find("binding"), std::string::npos) << c.name;
    }
    EXPECT_NE(container("shaders/hlsl200/B311A9F65E17D29E58646CF2DD560987A067B565.fshader")
                  ->glsl.find("\n#define LOOKUPS 1\n"),
              std::string::npos);
    EXPECT_NE(container("shaders/hlsl0910/E9D0A8BD89675C517CB205F986D5D9020B317F66.vshader")
                  ->glsl.find("#define LOOKUPS 3\n#define HORIZONTAL_PASS\n"),
              std::string::npos);
    // The gauss filter block of the blur pass starts at register 2: after resolution and the texture.
    const std::string blur =
        container("shaders/hlsl300/B311A9F65E17D29E58646CF2DD560987A067B565.fshader")->glsl;
    for (const char* line :
         {"uniform zr_ps_registers { vec4 zr_ps_c[224]; };\n", "#define stepSize zr_ps_c[2]\n",
          "#define weight zr_ps_c[3]\n", "#define renderTargetBounds zr_ps_c[4]\n"})
        EXPECT_NE(blur.find(line), std::string::npos) << line;
    EXPECT_EQ(blur.find("gauss_filter"), std::string::npos);
    // Single-channel textures are alpha-only on Direct3D 9: its shaders are told so.
    const std::string alphaTextures = "\n#define ALPHA_TEXTURES\n";
    EXPECT_NE(container("shaders/hlsl200/yuv.fshader")->glsl.find(alphaTextures), std::string::npos);
    EXPECT_NE(blur.find(alphaTextures), std::string::npos);
    EXPECT_EQ(container("shaders/hlsl0910/yuv.fshader")->glsl.find(alphaTextures), std::string::npos);
    // Sources stay out of the pack.
    EXPECT_FALSE(pack.open("shaders-src/default.vshader"));
}

// Every shader file the shipped effects open, on each kind of device, is in the pack.
TEST_F(ShaderPackTest, EveryShaderTheEffectsOpenIsPacked) {
    ResourceManager manager(nullptr);
    renderer::shared::test::EffectTestResolver resolver;
    for (const char* name : {"effects_runtime.lua", "canvas_effects.lua", "ui_effects.lua"}) {
        resolver.files[name] = pack.open(name)->readAll();
    }
    manager.addResolver(&resolver);
    const std::vector<std::vector<std::string>> deviceVersions = {
        {"hlsl1000", "hlsl0910"}, {"hlsl0910"}, {"hlsl300", "hlsl200"}, {"hlsl200"}};
    for (const auto& versions : deviceVersions) {
        renderer::shared::test::EffectTestDevice device;
        device.preferredVersions = versions;
        device.refuseFile = [&](const std::string& file) { return !container(file); };
        renderer::shared::EffectLoader loader(&device, &device, &manager);
        EXPECT_TRUE(loader.loadEffect("canvas_effects.lua", {})) << versions.front();
        EXPECT_TRUE(loader.loadEffect("ui_effects.lua", {})) << versions.front();
        ASSERT_FALSE(device.requests.empty());
        for (const auto& request : device.requests) {
            auto shader = container(request.file);
            ASSERT_TRUE(shader) << request.file << " for " << request.pass;
            EXPECT_EQ(shader->stage, request.type == renderer::api::ShaderType::vertex ? ShaderStage::vertex
                                                                                       : ShaderStage::pixel)
                << request.file;
        }
    }
}

TEST(ShaderCompilerTest, ConditionalDeclarationsFollowTheDefinitions) {
    const std::string source = "#version 330 core\n"
                               "#ifdef A\n"
                               "layout(location = 0) in vec2 a_first;\n"
                               "#else\n"
                               "layout(location = 1) in vec2 a_second;\n"
                               "#endif\n"
                               "#ifndef B\n"
                               "layout(location = 2) in vec4 a_color;\n"
                               "#endif\n"
                               "void main() {}\n";
    struct Case {
        ShaderCompiler::Definitions definitions;
        std::vector<std::uint16_t> slots;
    };
    const Case cases[] = {
        {{}, {1, 2}},
        {{{"A", ""}}, {0, 2}},
        {{{"A", "1"}, {"B", ""}}, {0}},
        {{{"B", "0"}}, {1}},
    };
    ShaderCompiler compiler;
    for (const auto& c : cases) {
        auto shader = compiler.compile(source, ShaderStage::vertex, c.definitions);
        ASSERT_TRUE(shader) << compiler.error();
        std::vector<std::uint16_t> slots;
        for (const auto& binding : shader->bindings) {
            slots.push_back(binding.slot);
        }
        EXPECT_EQ(slots, c.slots) << ShaderCompiler::definitionsText(c.definitions);
    }
}

TEST(ShaderCompilerTest, RegisterFilesNameTheRegistersOfEachMember) {
    const std::string source = "#version 330 core\n"
                               "layout(std140, binding = 1, register = 5) uniform transform {\n"
                               "    mat4 u_matrix; // four registers\n"
                               "    float u_scale;\n"
                               "    vec2 u_offset;\n"
                               "};\n"
                               "layout(std140, binding = 2) uniform tint {\n"
                               "    vec4 u_tint;\n"
                               "};\n"
                               "void main() {}\n";
    ShaderCompiler compiler;
    auto shader = compiler.compile(source, ShaderStage::vertex, {}, ShaderCompiler::Constants::registers);
    ASSERT_TRUE(shader) << compiler.error();
    EXPECT_EQ(shader->bindings,
              (std::vector<ShaderBinding>{{ShaderBindingKind::uniformBlock, "zr_vs_registers", 0, 0}}));
    EXPECT_NE(shader->glsl.find("layout(std140) uniform zr_vs_registers { vec4 zr_vs_c[256]; };\n"
                                "#define u_matrix mat4(zr_vs_c[5], zr_vs_c[6], zr_vs_c[7], zr_vs_c[8])\n"
                                "#define u_scale zr_vs_c[9].x\n"
                                "#define u_offset zr_vs_c[10].xy\n"
                                "#define u_tint zr_vs_c[2]\n"),
              std::string::npos)
        << shader->glsl;
    // The constant-buffer folders keep the blocks, without their binding.
    shader = compiler.compile(source, ShaderStage::vertex, {});
    ASSERT_TRUE(shader);
    EXPECT_NE(shader->glsl.find("layout(std140) uniform transform {"), std::string::npos);
    EXPECT_EQ(shader->bindings.front(), (ShaderBinding{ShaderBindingKind::uniformBlock, "transform", 0, 1}));

    EXPECT_FALSE(
        compiler.compile("#version 330 core\nlayout(std140, binding = 0) uniform b {\n    vec4 w[3];\n};\n",
                         ShaderStage::pixel, {}, ShaderCompiler::Constants::registers));
    EXPECT_NE(compiler.error().find("line 3"), std::string::npos) << compiler.error();
}

TEST(ShaderCompilerTest, RefusesSourcesItCannotCarry) {
    ShaderCompiler compiler;
    EXPECT_FALSE(compiler.compile("void main() {}\n", ShaderStage::vertex, {}));
    EXPECT_FALSE(compiler.compile("#version 150\nvoid main() {}\n", ShaderStage::pixel, {}));
    EXPECT_FALSE(compiler.compile("#version 330 core\nlayout(location = 0) in vec2 a_position;\n",
                                  ShaderStage::pixel, {}));
    EXPECT_NE(compiler.error().find("line 2"), std::string::npos);

    const auto folder =
        std::filesystem::temp_directory_path() / ("zr_shader_compiler_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plain.fshader")
        << "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";
    std::ofstream(folder / "variants.txt") << "# comment\nplain.fshader X=1\nmissing.fshader Y\n";
    PackWriter writer;
    EXPECT_FALSE(compiler.addShaders(writer, folder, folder / "variants.txt"));
    EXPECT_NE(compiler.error().find("variants.txt:3"), std::string::npos) << compiler.error();
    EXPECT_FALSE(compiler.addShaders(writer, folder / "nowhere", {}));
    std::filesystem::remove_all(folder);
}

TEST(ShaderCompilerTest, PackNamesOfVariants) {
    struct Case {
        std::string folder, file, definitions, expected;
    };
    const Case cases[] = {
        {"hlsl200", "default.vshader", "", "shaders/hlsl200/default.vshader"},
        {"hlsl200", "default.vshader", "DUAL_TEXTURING",
         "shaders/hlsl200/0D4634C96B2BE99F2E1CE270C991730936DC7B8F.vshader"},
        {"hlsl0910", "blur.vshader", "LOOKUPS=3;HORIZONTAL_PASS",
         "shaders/hlsl0910/E9D0A8BD89675C517CB205F986D5D9020B317F66.vshader"},
        {"hlsl1000", "blur.fshader", " LOOKUPS=1 ",
         "shaders/hlsl1000/B311A9F65E17D29E58646CF2DD560987A067B565.fshader"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShaderCompiler::packName(c.folder, c.file, ShaderCompiler::parseDefinitions(c.definitions)),
                  c.expected);
    }
}

} // namespace
} // namespace F2::pack
