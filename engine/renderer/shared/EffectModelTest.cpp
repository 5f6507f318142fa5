#include "engine/renderer/shared/EffectData.h"
#include "engine/renderer/shared/EffectShaderFile.h"
#include "engine/renderer/shared/testing/EffectTestDevice.h"

#include <gtest/gtest.h>

namespace F2::renderer::shared {
namespace {

using test::EffectTestDevice;

class EffectModelTest : public ::testing::Test {
protected:
    std::unique_ptr<EffectPass> makePass(const std::string& name) {
        return device.createEffectPass(name, {});
    }

    EffectTestDevice device;
    EffectData data{"probe.lua", {}};
};

TEST_F(EffectModelTest, EmptyTechniqueHasNoPasses) {
    auto* technique = data.createTechnique("empty");
    EXPECT_EQ(technique->passCount(), 0u);
    EXPECT_EQ(technique->defaultPass(), nullptr);
    EXPECT_EQ(technique->passByName("any"), nullptr);
    EXPECT_EQ(technique->passByIndex(0), nullptr);
    EXPECT_EQ(data.defaultTechnique(), technique);
    EXPECT_EQ(data.techniqueByIndex(1), nullptr);
}

TEST_F(EffectModelTest, LookupsAreExactAndFirstMatchWins) {
    auto* technique = data.createTechnique("t");
    auto first = makePass("Blend");
    auto* firstPointer = first.get();
    technique->addPass(std::move(first));
    technique->addPass(makePass("Blend"));
    EXPECT_EQ(technique->passByName("Blend"), firstPointer);
    EXPECT_EQ(technique->passByName("blend"), nullptr);
    EXPECT_EQ(technique->passByName("Blend "), nullptr);
    EXPECT_EQ(data.techniqueByName("T"), nullptr);
    EXPECT_EQ(data.techniqueByName("t"), technique);
    EXPECT_EQ(firstPointer->technique(), technique);
}

TEST_F(EffectModelTest, LastPassFlaggedDefaultWinsAndKeepsTheOnlyFlag) {
    auto* technique = data.createTechnique("t");
    auto a = makePass("a");
    auto b = makePass("b");
    auto c = makePass("c");
    auto* aPointer = a.get();
    auto* cPointer = c.get();
    a->setDefault();
    c->setDefault(); // flagged before being added: takes effect when added
    technique->addPass(std::move(a));
    EXPECT_EQ(technique->defaultPass(), aPointer);
    technique->addPass(std::move(b));
    technique->addPass(std::move(c));
    EXPECT_EQ(technique->defaultPass(), cPointer);
    EXPECT_FALSE(aPointer->isDefault());
    EXPECT_TRUE(cPointer->isDefault());

    // A pass that is not in the list falls back to the first one.
    auto stranger = makePass("x");
    technique->selectDefaultPass(stranger.get());
    EXPECT_EQ(technique->defaultPass(), aPointer);
    EXPECT_TRUE(aPointer->isDefault());
    EXPECT_FALSE(cPointer->isDefault());
}

TEST_F(EffectModelTest, TechniqueDefaultTakesEffectAtOnce) {
    data.createTechnique("first");
    auto* second = data.createTechnique("second");
    second->setDefault();
    EXPECT_EQ(data.defaultTechnique(), second);
    EffectTechnique stranger(&data, "stranger");
    data.selectDefaultTechnique(&stranger);
    EXPECT_EQ(data.defaultTechnique()->name(), "first");
}

TEST_F(EffectModelTest, SamplerSlotsFillWithTheDefaultSampler) {
    auto pass = makePass("p");
    auto* mine = device.createSamplerState(api::SamplerDescription{.min_filter = api::TextureFilter::linear});
    auto* fallback = device.createSamplerState(api::SamplerDescription{});
    pass->setSamplerState(3, mine);
    ASSERT_EQ(pass->samplerCount(), 4u);
    for (unsigned slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(pass->samplerState(slot), fallback) << slot;
    }
    EXPECT_EQ(pass->samplerState(3), mine);
    EXPECT_EQ(pass->samplerState(7), fallback);
    pass->setSamplerState(1, mine);
    EXPECT_EQ(pass->samplerState(1), mine);
    EXPECT_EQ(pass->samplerCount(), 4u);
}

TEST_F(EffectModelTest, PassStartsWithDefaultStatesAndLayoutSlotsGrow) {
    auto owned = makePass("p");
    auto* pass = static_cast<DeviceEffectPass*>(owned.get());
    EXPECT_EQ(*pass->blendState()->description(), api::BlendDescription{});
    EXPECT_EQ(*pass->rasterizerState()->description(), api::RasterizerDescription{});
    EXPECT_EQ(*pass->depthStencilState()->description(), api::DepthStencilDescription{});

    ConstantBufferLayout layout{"texture", bindFragment, {{"s_texture", 17, 1}}};
    pass->setConstantBufferLayout(2, layout);
    ASSERT_EQ(pass->constantBufferLayouts().size(), 3u);
    EXPECT_EQ(pass->constantBufferLayouts()[0], ConstantBufferLayout{});
    EXPECT_EQ(pass->constantBufferLayouts()[0].bindPoints, 1);
    EXPECT_EQ(pass->constantBufferLayouts()[2], layout);
}

TEST_F(EffectModelTest, InputIndexFollowsTheLayout) {
    auto pass = makePass("p");
    pass->setInputLayout({{"a_position", 0, false}, {"a_texCoord0", 2, true}, {"a_texCoord0", 5, true}});
    EXPECT_EQ(pass->inputIndexOf("a_texCoord0"), 2);
    EXPECT_EQ(pass->inputIndexOf("a_position"), 0);
    EXPECT_EQ(pass->inputIndexOf("a_texCoord1"), -1);
    EXPECT_EQ(pass->inputIndexOf("A_POSITION"), -1);
}

TEST(EffectDefinitionsTest, MergeReplacesInPlaceAndAppendsNewNames) {
    struct Case {
        api::EffectDefinitions effect, pass, shader, expected;
    };
    const Case cases[] = {
        {{}, {{"LOOKUPS", "3"}}, {{"HORIZONTAL_PASS", ""}}, {{"LOOKUPS", "3"}, {"HORIZONTAL_PASS", ""}}},
        {{}, {{"A", "1"}, {"B", "2"}}, {{"A", "5"}}, {{"A", "5"}, {"B", "2"}}},
        {{{"B", "0"}, {"X", ""}}, {{"A", "1"}}, {{"B", "9"}}, {{"B", "9"}, {"X", ""}, {"A", "1"}}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mergeDefinitions(c.effect, c.pass, c.shader), c.expected);
    }
}

TEST(EffectDefinitionsTest, SameDefinitionsIgnoresOrderButNotCount) {
    EXPECT_TRUE(sameDefinitions({{"A", "1"}, {"B", "2"}}, {{"B", "2"}, {"A", "1"}}));
    EXPECT_TRUE(sameDefinitions({}, {}));
    EXPECT_FALSE(sameDefinitions({{"A", "1"}}, {{"A", "1"}, {"A", "1"}}));
    EXPECT_FALSE(sameDefinitions({{"A", "1"}}, {{"A", ""}}));
}

TEST(EffectDefinitionsTest, VariantFilesAreNamedByTheDigestOfNameAndDefinitions) {
    struct Case {
        std::string path;
        api::EffectDefinitions definitions;
        std::string expected;
    };
    const Case cases[] = {
        {"shaders/hlsl200/default.vshader", {}, "shaders/hlsl200/default.vshader"},
        {"shaders/hlsl200/default.vshader",
         {{"DUAL_TEXTURING", ""}},
         "shaders/hlsl200/0D4634C96B2BE99F2E1CE270C991730936DC7B8F.vshader"},
        {"shaders/hlsl200/blur.vshader",
         {{"LOOKUPS", "3"}, {"HORIZONTAL_PASS", ""}},
         "shaders/hlsl200/E9D0A8BD89675C517CB205F986D5D9020B317F66.vshader"},
        {"shaders/hlsl200/blur.fshader",
         {{"LOOKUPS", "1"}},
         "shaders/hlsl200/B311A9F65E17D29E58646CF2DD560987A067B565.fshader"},
        // The folder does not take part in the digest.
        {"shaders/hlsl1000/blur.fshader",
         {{"LOOKUPS", "1"}},
         "shaders/hlsl1000/B311A9F65E17D29E58646CF2DD560987A067B565.fshader"},
        // No folder, no extension.
        {"blur.fshader", {{"LOOKUPS", "1"}}, "B311A9F65E17D29E58646CF2DD560987A067B565.fshader"},
        {"shaders/plain", {{"LOOKUPS", "1"}}, "shaders/4581DEFAD36C3AAE5A49526A661A27DE88B6001F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shaderVariantPath(c.path, c.definitions), c.expected) << c.path;
    }
    EXPECT_EQ(definitionsText({{"LOOKUPS", "3"}, {"HORIZONTAL_PASS", ""}}), "LOOKUPS=3;HORIZONTAL_PASS");
}

} // namespace
} // namespace F2::renderer::shared
