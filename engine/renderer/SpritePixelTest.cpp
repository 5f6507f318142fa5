#include "engine/base/AppContext.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonText.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/TextLines.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/text/testing/FontEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using renderer::canvastest::Rgba;

// Images named with sprite descriptions, drawn through the canvas on the GL engine.
class SpritePixelTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override { ::setenv("TMPDIR", m_dir.path().c_str(), 1); }
    // The program's pack (the canvas's effects) with the test's entries; then the canvas starts.
    bool startWith(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries, int width = 64,
                   int height = 64) {
        const auto& program = io::embeddedResourcePack();
        for (const std::string& name : program.entryNames()) {
            const auto bytes = program.entryBytes(name);
            entries.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        m_context.setPack(entries);
        return start(GetParam(), width, height);
    }
    // The renderer front object on the canvas's device, with the program's fonts over the test's pack.
    void startRenderer() {
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        AppContext::setCurrent(&m_context); // the test's pack stays the context's
        renderer::api::IDevice* gpu = device;
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        canvas->setFontManager(MVRenderer::instance()->fontManager());
    }
    static void layOut(TextLayout& line, const char* text, float fontSize, std::uint32_t width,
                       std::uint32_t height) {
        line.setFontSize(fontSize);
        line.setPosition(4, 10);
        line.setSize(width, height);
        line.setText(UString::fromUtf8(text));
    }
    void TearDown() override {
        if (m_fonts) {
            canvas->setFontManager(nullptr);
            MVRenderer::releaseInstance();
            MVRenderer::setDeviceSource(nullptr);
            m_fonts.reset();
        }
        ::unsetenv("TMPDIR");
        stop();
    }

    test::TempDir m_dir;
    renderer::testing::MainThreadContext m_context;
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
};

TEST_P(SpritePixelTest, ANinePatchFromADescriptionKeepsItsCornersAndStretchesItsMiddle) {
    // The atlas item "panel": 12 x 12 texels at x 6 of an 18 x 12 atlas, a 3 x 3 grid of 4-texel cells, each
    // of its own colour; the alias says "9patch:4".
    std::uint8_t cells[9][4];
    for (int i = 0; i < 9; ++i) {
        cells[i][0] = static_cast<std::uint8_t>(20 + 25 * i);
        cells[i][1] = static_cast<std::uint8_t>(200 - 20 * i);
        cells[i][2] = static_cast<std::uint8_t>(60 + 10 * i);
        cells[i][3] = 255;
    }
    std::vector<std::uint8_t> atlas(18 * 12 * 4, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            std::copy(cells[(y / 4) * 3 + x / 4], cells[(y / 4) * 3 + x / 4] + 4,
                      atlas.begin() + (y * 18 + 6 + x) * 4);
    const std::string atlases = R"({"atlas_ui": [{"name": "panel", "x": 6, "y": 0, "w": 12, "h": 12}]})";
    const std::string aliases = R"({"patch4": "9patch:4"})";
    if (!startWith({{"atlasses.json", {atlases.begin(), atlases.end()}},
                    {"attribute_alias.json", {aliases.begin(), aliases.end()}},
                    {"atlas_ui.png", renderer::testing::encodePng(atlas, 18, 12)}}))
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    renderer::AtlasManager manager(device);
    const renderer::Sprite* patch = manager.getImage("panel patch4");
    ASSERT_NE(patch, nullptr);
    ASSERT_TRUE(patch->flags & renderer::Sprite::NinePatch);

    canvas->drawSprite(*patch, {0, 0, 40, 24});
    const renderer::api::PixelData data = render(0xFF000000u);
    const struct {
        int x, y, cell;
    } samples[] = {{1, 1, 0},   {20, 1, 1}, {38, 2, 2},  {1, 12, 3}, {20, 12, 4},
                   {38, 12, 5}, {2, 22, 6}, {20, 21, 7}, {38, 22, 8}};
    for (const auto& s : samples) {
        const Rgba actual = pixel(data, s.x, s.y);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], cells[s.cell][c], 1) << "cell " << s.cell << " channel " << c;
    }
    // Outside the rectangle nothing is drawn.
    EXPECT_EQ(pixel(data, 41, 12)[1], 0);
}

// The built-in white takes the texture of the batch it joins, and finds white at the lookup block every atlas
// texture begins with: drawn after an item of any atlas of the program's pack it comes out in the brush's
// colour.
TEST_P(SpritePixelTest, TheBuiltInWhiteDrawnAfterAnItemOfEachShippedAtlasShowsTheBrushColour) {
    if (!startWith({}))
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    renderer::AtlasManager manager(device);
    const auto description = io::embeddedResourcePack().entryBytes("atlasses.json");
    const json::JsonValue atlases =
        json::parseString(std::string(reinterpret_cast<const char*>(description.data()), description.size()));
    ASSERT_TRUE(atlases.isObject());
    constexpr std::uint32_t kBrush = 0xFF38302Au; // 42, 48, 56, as a hint frame
    for (const auto& [atlas, items] : atlases.asObject()) {
        SCOPED_TRACE(atlas);
        const renderer::Sprite* item = nullptr;
        for (const json::JsonValue& entry : items.asArray())
            if (!item && entry.get("name").asString() != "LOOKUP")
                item = manager.getImage(entry.get("name").asString());
        ASSERT_NE(item, nullptr);
        canvas->setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        canvas->drawSprite(*item, {0, 0, 8, 8});
        canvas->setBrush(renderer::canvas::Brush::solid(kBrush));
        canvas->drawSprite(*manager.getImage("white"), {16, 16, 48, 48});
        const Rgba frame = pixel(render(0xFF000000u), 32, 32);
        EXPECT_NEAR(frame[0], 42, 2);
        EXPECT_NEAR(frame[1], 48, 2);
        EXPECT_NEAR(frame[2], 56, 2);
    }
}

// The emoji of a line come from the bitmap font's atlas image, in their own colours.
TEST_P(SpritePixelTest, AnEmojiOfTheBitmapFontIsDrawnFromItsAtlasImage) {
    // U+1F9A9 at 24 pixels: orange texels at (0, 12) of a 24 x 36 atlas whose top holds the lookup block.
    std::vector<std::uint8_t> atlas(24 * 36 * 4, 0);
    for (int y = 12; y < 36; ++y)
        for (int x = 2; x < 22; ++x) {
            std::uint8_t* p = atlas.data() + (y * 24 + x) * 4;
            p[0] = 255;
            p[1] = 128;
            p[2] = 0;
            p[3] = 255;
        }
    const std::string config = "Symbols: 129449\nSizes: 24\nBaseline: 0.2\n";
    // Named apart from the program's own emoji atlas, whose WebP would be taken before this PNG.
    const std::string atlases =
        R"({"atlas_test_emoji": [{"name": "emoji/129449/24", "x": 0, "y": 12, "w": 24, "h": 24}]})";
    if (!startWith({{"emoji_font.cfg", {config.begin(), config.end()}},
                    {"atlasses.json", {atlases.begin(), atlases.end()}},
                    {"atlas_test_emoji.png", renderer::testing::encodePng(atlas, 24, 36)}}))
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    startRenderer();

    TextLayout line;
    layOut(line, "A\U0001F9A9", -24.0f, 60, 40);
    canvas->setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    canvas->drawTextLayout(line);
    const renderer::api::PixelData data = render(0xFF000000u);
    int orange = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba p = pixel(data, x, y);
            orange += std::abs(p[0] - 255) < 8 && std::abs(p[1] - 128) < 8 && p[2] < 8 ? 1 : 0;
        }
    EXPECT_GT(orange, 100);
}

// Emoji typed into a line come from the program's own pack in their colours: from the emoji atlas (one of
// them a fallback face has in black and white), or loaded from an image of its own when the line first
// shows it. The letters keep the brush's colour.
TEST_P(SpritePixelTest, EmojiOfALineAreDrawnInTheirColoursFromTheProgramsPack) {
    if (!io::embeddedResourcePack().hasEntry("emoji_font.cfg"))
        GTEST_SKIP() << "the program was packed without the emoji font";
    if (!startWith({}, 128, 48))
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    startRenderer();

    TextLayout line;
    layOut(line, "Hi \U0001F600\u26A1\U0001F9A9", -20.0f, 120, 30);
    const auto draw = [&] {
        canvas->setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        canvas->drawTextLayout(line);
        return render(0xFF000000u);
    };
    const auto count = [&](const renderer::api::PixelData& data, const TextLines::Glyph& g, auto&& test) {
        int n = 0;
        const int x = line.x() + g.x, y = line.y() + g.y;
        for (int py = y + static_cast<int>(g.quad.top); py <= y + static_cast<int>(g.quad.bottom); ++py)
            for (int px = x + static_cast<int>(g.quad.left); px <= x + static_cast<int>(g.quad.right); ++px)
                n += test(pixel(data, px, py)) ? 1 : 0;
        return n;
    };
    const auto yellow = [](const Rgba& p) { return p[0] > 200 && p[1] > 140 && p[2] < 110; };
    const auto pink = [](const Rgba& p) { return p[0] > 200 && p[0] - p[1] > 60 && p[2] > 90; };
    const auto coloured = [](const Rgba& p) {
        return std::abs(p[0] - p[2]) > 24 || std::abs(p[1] - p[2]) > 24;
    };

    auto data = draw();
    const auto& glyphs = line.lines.glyphs;
    ASSERT_EQ(glyphs.size(), 6u);
    // The flamingo's own image arrives from a worker through the bus.
    ASSERT_TRUE(m_context.runTasksUntil([&] {
        data = draw();
        return count(data, glyphs[5], pink) > 0;
    }));
    // The face is a yellow disc; the bolt and the flamingo are thin, the one yellow, the other pink.
    const struct {
        std::size_t glyph;
        bool (*test)(const Rgba&);
        float share;
    } emoji[] = {{3, +yellow, 0.25f}, {4, +yellow, 0.1f}, {5, +pink, 0.05f}};
    for (const auto& e : emoji) {
        const auto& g = glyphs[e.glyph];
        ASSERT_NE(g.image, nullptr) << "glyph " << e.glyph;
        EXPECT_NE(g.image, glyphs[0].image) << "not from the glyph atlas of the faces";
        // The text size, enlarged by the bitmap font.
        EXPECT_NEAR(g.quad.bottom - g.quad.top, 20.0f * 1.15f, 1.0f);
        const float area = (g.quad.right - g.quad.left) * (g.quad.bottom - g.quad.top);
        EXPECT_GT(count(data, g, e.test), static_cast<int>(area * e.share)) << "glyph " << e.glyph;
    }
    for (std::size_t i : {0u, 1u}) {
        EXPECT_GT(count(data, glyphs[i], [](const Rgba& p) { return p[0] > 96; }), 10) << "glyph " << i;
        EXPECT_EQ(count(data, glyphs[i], coloured), 0) << "glyph " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SpritePixelTest, renderer::canvastest::kBackends,
                         renderer::canvastest::backendName);

} // namespace
} // namespace F2
