#include "engine/renderer/gpu/ShaderContainer.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace F2::renderer::gpu;

namespace {

ShaderContainer sample() {
    ShaderContainer c;
    c.stage = ShaderStage::vertex;
    c.bindings = {{ShaderBindingKind::attribute, "POSITION", 0, 0},
                  {ShaderBindingKind::attribute, "TEXCOORD", 1, 3},
                  {ShaderBindingKind::uniformBlock, "Constants", 0, 1},
                  {ShaderBindingKind::sampler, "u_texture", 0, 2}};
    c.glsl = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    return c;
}

} // namespace

TEST(ShaderContainerTest, RoundTripsAndFindsAttributes) {
    const ShaderContainer c = sample();
    const auto bytes = c.serialize();
    ASSERT_EQ(0, std::memcmp(bytes.data(), "ZRSH\x01\x00\x00\x00", 8));
    const auto back = ShaderContainer::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(c, *back);
    EXPECT_EQ(3, back->attributeLocation("TEXCOORD", 1));
    EXPECT_EQ(-1, back->attributeLocation("TEXCOORD", 0));
    EXPECT_EQ(-1, back->attributeLocation("Constants", 0)); // a block is no vertex input
}

TEST(ShaderContainerTest, RejectsDamagedFiles) {
    const auto good = sample().serialize();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    for (std::size_t cut : {3ul, 8ul, 12ul, good.size() - 1})
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)});
    auto bad = good;
    bad[0] = 'X';
    cases.push_back({"magic", bad});
    bad = good;
    bad[4] = 2;
    cases.push_back({"version", bad});
    bad = good;
    bad[6] = 7;
    cases.push_back({"stage", bad});
    bad = good;
    bad[8] = 0xFF;
    bad[11] = 0x7F;
    cases.push_back({"binding count", bad});
    bad = good;
    bad[12] = 9;
    cases.push_back({"binding kind", bad});
    bad = good;
    bad.push_back('x');
    cases.push_back({"trailing bytes", bad});
    for (const Case& c : cases)
        EXPECT_FALSE(ShaderContainer::parse(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(ShaderContainer::parse(nullptr, 10));
}
