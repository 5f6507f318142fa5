#include "tools/pack/EmojiFontPacker.h"

#include "engine/io/PackWriter.h"
#include "engine/io/ResourcePack.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/renderer/text/MVRasterFont.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace F2::pack {
namespace {

const std::string kEmojiFont = ZR_EMOJI_FONT;
const std::string kTextFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr char32_t kGrinning = 0x1F600; // yellow, drawn as an emoji by default
constexpr char32_t kHeart = 0x2764;     // red, drawn as text by default
constexpr char32_t kFlamingo = 0x1F9A9;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A pack that already has an atlas and a configuration of the face that gives emoji up; then a few emoji of
// the font, the flamingo outside the atlas, with code points that are not packed among them.
bool packSample(PackWriter& writer, EmojiFontPacker& packer) {
    const std::string atlases = R"({"atlas_ui": [{"name": "LOOKUP", "x": 0, "y": 0, "w": 3, "h": 11},
                                                 {"name": "panel", "x": 4, "y": 0, "w": 4, "h": 4}]})";
    writer.addBytes("atlasses.json", bytesOf(atlases));
    writer.addBytes("atlas_ui.png",
                    renderer::testing::encodePng(renderer::testing::gradient(8, 12, true), 8, 12));
    writer.addBytes("fontDejaVuSanscfg.txt", bytesOf("lineHeight>50"));
    writer.addFile("fonts/DejaVuSans.ttf", kTextFace);
    packer.setCodePoints({kGrinning, kHeart, kFlamingo, U'#', 0x200D, 0xFE0F, 0xFE82C});
    packer.setAtlasCodePoints({kGrinning, kHeart, 0x1F4C8});
    packer.setYieldingFaces({"fonts/DejaVuSans.ttf", "fonts/missing.ttf"});
    return packer.addEmoji(writer, kEmojiFont);
}

class EmojiFontPackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kEmojiFont) || !std::filesystem::exists(kTextFace))
            GTEST_SKIP() << "the emoji font or the text face is not installed";
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
        PackWriter writer;
        ASSERT_TRUE(packSample(writer, m_packer)) << m_packer.error();
        const io::ResourcePack pack(std::make_shared<const std::vector<std::uint8_t>>(writer.build()),
                                    "emoji");
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
        for (const std::string& name : pack.entryNames()) {
            const auto bytes = pack.entryBytes(name);
            entries.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        m_context.setPack(entries);
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    test::TempDir m_dir;
    renderer::testing::MainThreadContext m_context;
    EmojiFontPacker m_packer;
};

TEST_F(EmojiFontPackerTest, TheBitmapFontReadsTheEmojiItWasGiven) {
    EXPECT_EQ(m_packer.glyphCount(), 3u);
    EXPECT_EQ(m_packer.atlasGlyphCount(), 2u);
    const MVRasterFont font("emoji");
    EXPECT_EQ(font.symbols(), (std::set<std::int32_t>{kHeart, kGrinning, kFlamingo}));
    EXPECT_EQ(font.sizes(), (std::vector<std::int32_t>{24, 56}));
    // The share below the baseline: the strike's descent and half the square's spare height.
    EXPECT_GT(font.baseline(), 0.1f);
    EXPECT_LT(font.baseline(), 0.25f);
    EXPECT_NE(font.descriptor(), nullptr);
}

// An emoji outside the atlas is loaded from its own image into the font's texture when first shown.
TEST_F(EmojiFontPackerTest, TheOthersAreLoadedFromImagesOfTheirOwn) {
    renderer::testing::HeadlessDevice gpu;
    if (!gpu.device())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    const renderer::AtlasManager manager(gpu.device());
    MVRasterFont font("emoji", gpu.device());
    ASSERT_NE(font.descriptor(), nullptr);
    for (int size : {24, 56}) {
        const RemoteGlyphRegion* region =
            font.descriptor()->region(static_cast<std::uint32_t>(size), kFlamingo);
        ASSERT_NE(region, nullptr) << size;
        EXPECT_EQ(region->width, size);
        const auto x = static_cast<std::int32_t>(region->texLeft) * 256 / 32768 + size / 2;
        const auto y = static_cast<std::int32_t>(region->texTop) * 256 / 32768 + size / 2;
        // Two columns right of the middle: the flamingo's neck.
        const auto texel = [&] {
            const auto texels = gpu.read(region->texture);
            const std::uint8_t* p = &texels.pixels[(static_cast<std::size_t>(y) * 256 + x + 2) * 4];
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        ASSERT_TRUE(m_context.runTasksUntil([&] { return texel()[3] > 0; })) << size;
        const auto pink = texel();
        EXPECT_GT(pink[0], 200) << size;
        EXPECT_GT(pink[0] - pink[1], 60) << size;
    }
}

// The atlas manager finds each image under the name the bitmap font asks for, in the emoji's own colours,
// beside the atlas the pack had; the atlas begins with the lookup block.
TEST_F(EmojiFontPackerTest, TheAtlasManagerFindsEveryImageInItsColours) {
    renderer::testing::HeadlessDevice gpu;
    if (!gpu.device())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    renderer::AtlasManager manager(gpu.device());
    ASSERT_EQ(manager.atlasTextureCount(), 2u);
    EXPECT_NE(manager.getImage("panel"), nullptr);

    renderer::api::ITexture2D* atlas = manager.lastAtlasTexture();
    const renderer::api::PixelData texels = gpu.read(atlas);
    const auto width = static_cast<std::int32_t>(atlas->getWidth());
    const auto height = static_cast<std::int32_t>(atlas->getHeight());
    EXPECT_EQ(width % 4, 0);
    EXPECT_EQ(height % 4, 0);
    auto at = [&](std::int32_t x, std::int32_t y) {
        const std::uint8_t* p = texels.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(1, 1)[3], 0);
    EXPECT_EQ(at(1, 4), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(at(1, 8), (std::array<int, 4>{0, 0, 0, 255}));

    const struct {
        char32_t codePoint;
        std::array<int, 3> centre; // the colour at the middle of the image, within 40 a channel
    } cases[] = {{kGrinning, {252, 194, 27}}, {kHeart, {244, 67, 54}}};
    for (const auto& c : cases)
        for (int size : {24, 56}) {
            const std::string name = "emoji:" + std::to_string(c.codePoint) + ":" + std::to_string(size);
            const renderer::Sprite* sprite = manager.getImage(name);
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_EQ(sprite->texture, atlas);
            EXPECT_EQ(sprite->width, size);
            EXPECT_EQ(sprite->height, size);
            const std::int32_t x = (sprite->uLeft * width + 16384) / 32768;
            const std::int32_t y = (sprite->vTop * height + 16384) / 32768;
            const auto centre = at(x + size / 2, y + size / 2);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(centre[channel], c.centre[channel], 40) << name << " channel " << channel;
            EXPECT_EQ(centre[3], 255) << name;
            // The gap beside the image stays clear.
            EXPECT_EQ(at(x + size, y + size / 2)[3], 0) << name;
        }
    EXPECT_EQ(manager.getImage("emoji:35:24"), nullptr) << "'#' is text";
    EXPECT_EQ(manager.getImage("emoji:129449:24"), nullptr) << "the flamingo has an image of its own";
}

// The text face keeps its configuration and gives up what is drawn as an emoji by default, nothing else.
TEST_F(EmojiFontPackerTest, TheTextFaceGivesUpEmojiPresentationOnly) {
    FontManager fonts(nullptr);
    auto face = fonts.createFont("fonts/DejaVuSans.ttf", MVFont::openFontData("fonts/DejaVuSans"), 62.0f);
    ASSERT_TRUE(face->hasFace());
    EXPECT_EQ(face->lineHeight(), 50.0f);
    EXPECT_FALSE(face->hasGlyph({kGrinning, 20}));
    EXPECT_TRUE(face->hasGlyph({kHeart, 20}));
    EXPECT_TRUE(face->hasGlyph({U'A', 20}));
}

TEST(EmojiFontPackerRulesTest, DownscalingAveragesPremultipliedTexels) {
    const auto uniform = [](int side, std::initializer_list<std::uint8_t> texel) {
        std::vector<std::uint8_t> texels;
        for (int i = 0; i < side * side; ++i)
            texels.insert(texels.end(), texel);
        return texels;
    };
    const struct {
        std::vector<std::uint8_t> source; // premultiplied RGBA, a square
        int from;
        int to;
        std::vector<std::uint8_t> expected; // straight RGBA
    } cases[] = {
        // One opaque red texel of four: a quarter covered, still pure red.
        {{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 1, {255, 0, 0, 64}},
        // Half-transparent blue beside half-transparent green: no darkening by the transparent share.
        {{0, 0, 128, 128, 0, 128, 0, 128, 0, 0, 128, 128, 0, 128, 0, 128}, 2, 1, {0, 128, 128, 128}},
        // Ratios that are not whole: a uniform square stays uniform.
        {uniform(3, {60, 30, 0, 120}), 3, 2, uniform(2, {128, 64, 0, 120})},
        {uniform(136, {100, 50, 0, 200}), 136, 24, uniform(24, {128, 64, 0, 200})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmojiFontPacker::downscale(c.source, c.from, c.to), c.expected) << c.from << " to " << c.to;
}

TEST(EmojiFontPackerRulesTest, CodePointsAndSymbolSets) {
    for (char32_t c : {char32_t{0xA9}, kHeart, kGrinning, char32_t{0x1F1E6}, char32_t{0x1F3FB}})
        EXPECT_TRUE(EmojiFontPacker::isPackedCodePoint(c)) << std::hex << static_cast<std::uint32_t>(c);
    for (char32_t c : {char32_t{'#'}, char32_t{'7'}, char32_t{0x200D}, char32_t{0x20E3}, char32_t{0xFE0F},
                       char32_t{0xE0067}, char32_t{0xE000}, char32_t{0xFE82C}})
        EXPECT_FALSE(EmojiFontPacker::isPackedCodePoint(c)) << std::hex << static_cast<std::uint32_t>(c);

    const struct {
        std::set<char32_t> codePoints;
        std::string text;
    } cases[] = {
        {{5}, "5"},
        {{5, 6, 7, 9}, "5-7;9"},
        {{0, 2, 3, 0x10FFFF}, "0;2-3;1114111"},
    };
    for (const auto& c : cases) {
        const std::string text = EmojiFontPacker::symbolSetOf(c.codePoints);
        EXPECT_EQ(text, c.text);
        // The font's own reader takes it back.
        const auto set = MVFont::parseSymbolSet(text);
        EXPECT_EQ(std::set<char32_t>(set.begin(), set.end()), c.codePoints) << text;
    }

    EXPECT_EQ(EmojiFontPacker::readCodePointList("# the list\n1F600 2764-2766 # hearts\n\n  A9\n"),
              (std::set<char32_t>{0xA9, 0x2764, 0x2765, 0x2766, 0x1F600}));
    for (const char* bad : {"1F60G", "2766-2764", "110000", "1F600-", "-1F600"})
        EXPECT_EQ(EmojiFontPacker::readCodePointList(bad), std::nullopt) << bad;
    // The shipped list reads.
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/tools/pack/emoji-atlas.txt");
    const auto shipped = EmojiFontPacker::readCodePointList({std::istreambuf_iterator<char>(in), {}});
    ASSERT_TRUE(shipped);
    EXPECT_GT(shipped->size(), 200u);
    EXPECT_TRUE(shipped->count(kGrinning));
}

TEST(EmojiFontPackerRulesTest, AFontThatCannotBePackedLeavesThePackAsItWas) {
    if (!std::filesystem::exists(kEmojiFont) || !std::filesystem::exists(kTextFace))
        GTEST_SKIP() << "the emoji font or the text face is not installed";
    const struct {
        std::string font;
        std::string atlases;
        std::string error;
    } cases[] = {
        {kTextFace, "{}", "no colour bitmap strikes"},
        {"/nonexistent/emoji.ttf", "{}", "cannot open"},
        {kEmojiFont, "[1, 2]", "not a JSON object"},
    };
    for (const auto& c : cases) {
        PackWriter writer;
        writer.addBytes("atlasses.json", bytesOf(c.atlases));
        EmojiFontPacker packer;
        packer.setCodePoints({kGrinning});
        packer.setYieldingFaces({"fonts/DejaVuSans.ttf"});
        EXPECT_FALSE(packer.addEmoji(writer, c.font));
        EXPECT_NE(packer.error().find(c.error), std::string::npos) << packer.error();
        EXPECT_EQ(writer.entryCount(), 1u) << c.error;
        EXPECT_EQ(*writer.entry("atlasses.json"), bytesOf(c.atlases));
    }
}

} // namespace
} // namespace F2::pack
