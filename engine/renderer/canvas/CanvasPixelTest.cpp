#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/testing/CairoCoverage.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/canvas/testing/TestFont.h"
#include "engine/renderer/images/Sprite.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace F2::renderer::canvastest {
namespace {

using canvas::Brush;
using canvas::RectF;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Small scenes drawn through the canvas on the real device (GL engine, headless), read back and compared with
// values worked out from the passes' blend equations.
class CanvasPixelTest : public ::testing::TestWithParam<Backend>, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(GetParam(), 64, 64))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        ASSERT_TRUE(m_log.errors().empty()) << ::testing::PrintToString(m_log.errors());
    }
    void TearDown() override {
        EXPECT_TRUE(m_log.errors().empty()) << ::testing::PrintToString(m_log.errors());
        stop();
    }

    static void expectPixel(const api::PixelData& data, int x, int y, const Rgba& expected,
                            int tolerance = 1) {
        const Rgba actual = pixel(data, x, y);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c << " at " << x << ", " << y;
    }
    Sprite spriteOf(api::ITexture2D* texture, std::int16_t w, std::int16_t h) {
        Sprite s;
        s.texture = texture;
        s.width = w;
        s.height = h;
        s.uRight = s.vBottom = 32767;
        s.flags = Sprite::Colour | Sprite::OwnPixels;
        return s;
    }

    // After a loss, sprites and fills draw again (the quad indices are refilled) and layers get new targets.
    // Textures come back empty, except that a Direct3D 9 device keeps its managed ones (a Dynamic texture
    // here).
    void drawAfterLoss(const Sprite& managed, const Sprite& plain) {
        Canvas& c = *canvas;
        const std::uint32_t red = kRed;
        const Sprite sprite = spriteOf(makeTexture(1, 1, &red), 1, 1);
        c.setBrush(Brush::solid(kWhite));
        canvas::Layer* layer = c.pushLayer(0, 0, 20, 20);
        c.drawSprite(sprite, {0, 0, 20, 20});
        c.popLayer();
        c.drawLayer(layer, {30, 30, 40, 40});
        c.drawSprite(managed, {0, 20, 10, 30});
        c.drawSprite(plain, {10, 20, 20, 30});
        c.state().brush.setColor(kGreen);
        c.fillRect({0, 0, 10, 10});
    }

    test::LogCapture m_log;
};

TEST_P(CanvasPixelTest, FillsTakeTheirColoursAndGradientsFromTheirVertices) {
    Canvas& c = *canvas;
    c.state().brush.setColor(kRed);
    c.fillRect({4, 4, 28, 28});
    // An affine corner gradient: red grows to the right, green downwards (exact on both triangles).
    Brush corners;
    corners.setCornerColor(0, 0xFF000000u); // top-left
    corners.setCornerColor(1, 0xFF00C800u); // bottom-left
    corners.setCornerColor(2, 0xFF00C8C8u); // bottom-right
    corners.setCornerColor(3, 0xFF0000C8u); // top-right
    c.setBrush(corners);
    c.fillRect({32, 0, 64, 32});
    canvas::Gradient down;
    down.kind = 2;
    down.corner = {0.0f, 1.0f};
    down.stops = {{0.0f, kBlack, 0}, {1.0f, kWhite, 0}};
    c.setBrush(Brush::fromGradient(down));
    c.fillRect({0, 32, 32, 64});
    canvas::Gradient right = down;
    right.corner = {};
    right.direction = {-1.0f, 0.0f}; // "to right"
    right.stops = {{0.0f, kBlue, 0}, {1.0f, kGreen, 0}};
    c.setBrush(Brush::fromGradient(right));
    c.fillRect({32, 32, 64, 64});

    const api::PixelData data = render(kBlack);
    expectPixel(data, 10, 10, rgba(kRed));
    expectPixel(data, 2, 2, rgba(kBlack));
    for (int x : {33, 47, 62})
        for (int y : {1, 15, 30}) {
            const int r = static_cast<int>(std::lround(200.0 * (x + 0.5 - 32) / 32));
            const int g = static_cast<int>(std::lround(200.0 * (y + 0.5) / 32));
            expectPixel(data, x, y, {r, g, 0, 255}, 2);
        }
    for (int y : {33, 40, 62}) {
        const int v = static_cast<int>(std::lround(255.0 * (y + 0.5 - 32) / 32));
        expectPixel(data, 10, y, {v, v, v, 255}, 2);
        const int t = static_cast<int>(std::lround(255.0 * (y - 32 + 0.5) / 32));
        expectPixel(data, 32 + (y - 32), 50, {0, t, 255 - t, 255}, 2);
    }
}

TEST_P(CanvasPixelTest, OverlappingCommandsKeepTheirOrderWhileOthersJoinEarlierBatches) {
    Canvas& c = *canvas;
    const std::uint32_t green = kGreen;
    const Sprite greenSprite = spriteOf(makeTexture(1, 1, &green), 1, 1);
    c.state().brush.setColor(kRed);
    c.fillRect({0, 0, 20, 20}); // A
    c.setBrush(Brush::solid(kWhite));
    c.drawSprite(greenSprite, {10, 10, 30, 30}); // B over A
    c.setBrush(Brush::solid(kRed));
    c.fillRect({25, 25, 40, 40}); // C over B: must stay after it
    c.fillRect({50, 50, 60, 60}); // D: overlaps nothing, joins A's batch
    std::uint32_t batches = 0;
    const api::PixelData data = render(kBlack, &batches);
    EXPECT_EQ(batches, 3u);
    expectPixel(data, 5, 5, rgba(kRed));
    expectPixel(data, 15, 15, rgba(kGreen));
    expectPixel(data, 27, 27, rgba(kRed));
    expectPixel(data, 55, 55, rgba(kRed));
}

TEST_P(CanvasPixelTest, NinePatchesAndTilesSampleTheirCells) {
    Canvas& c = *canvas;
    // 12 x 12 texels: a 3 x 3 grid of 4-texel cells, each of its own colour.
    std::uint32_t cellColours[9];
    for (int i = 0; i < 9; ++i)
        cellColours[i] = 0xFF000000u | static_cast<std::uint32_t>(20 + 25 * i) |
                         (static_cast<std::uint32_t>(200 - 20 * i) << 8);
    std::vector<std::uint32_t> texels(144);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            texels[y * 12 + x] = cellColours[(y / 4) * 3 + x / 4];
    Sprite patch = spriteOf(makeTexture(12, 12, texels.data()), 12, 12);
    patch.flags |= Sprite::NinePatch;
    patch.margins[0] = patch.margins[1] = patch.margins[2] = patch.margins[3] = 4;
    c.drawSprite(patch, {0, 0, 40, 24});

    // A 4 x 4 checker of 2 x 2 blocks repeated over 16 x 8.
    const std::uint32_t p = 0xFF3050F0u, q = 0xFFF0A010u;
    const std::uint32_t checker[16] = {p, p, q, q, p, p, q, q, q, q, p, p, q, q, p, p};
    Sprite tile = spriteOf(makeTexture(4, 4, checker), 4, 4);
    tile.flags |= Sprite::TileX | Sprite::TileY;
    c.drawSprite(tile, {0, 30, 16, 38});

    const api::PixelData data = render(kBlack);
    const struct {
        int x, y, cell;
    } samples[] = {{1, 1, 0},   {20, 1, 1}, {38, 2, 2},  {1, 12, 3}, {20, 12, 4},
                   {38, 12, 5}, {2, 22, 6}, {20, 21, 7}, {38, 22, 8}};
    for (const auto& s : samples)
        expectPixel(data, s.x, s.y, rgba(cellColours[s.cell]));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; x += 3)
            expectPixel(data, x, 30 + y, rgba(checker[(y % 4) * 4 + x % 4]));
    expectPixel(data, 16, 33, rgba(kBlack));
}

TEST_P(CanvasPixelTest, NestedClipsIntersect) {
    Canvas& c = *canvas;
    c.pushClip();
    c.setClipRect({10, 10, 50, 50}, true);
    c.pushClip();
    c.setClipRect({30, 30, 80, 80}, true);
    c.state().brush.setColor(kBlue);
    c.fillRect({0, 0, 64, 64});
    c.popClip();
    c.state().brush.setColor(kGreen);
    c.fillRect({0, 0, 20, 20});
    c.popClip();
    const api::PixelData data = render(kBlack);
    expectPixel(data, 30, 30, rgba(kBlue));
    expectPixel(data, 49, 49, rgba(kBlue));
    expectPixel(data, 50, 40, rgba(kBlack));
    expectPixel(data, 29, 40, rgba(kBlack));
    expectPixel(data, 10, 10, rgba(kGreen));
    expectPixel(data, 9, 15, rgba(kBlack));
}

TEST_P(CanvasPixelTest, LayersAreDrawnWhereTheyArePlaced) {
    Canvas& c = *canvas;
    canvas::Layer* layer = c.pushLayer(8, 8, 16, 16);
    c.state().brush.setColor(kGreen);
    c.fillRect({8, 8, 24, 24});
    c.state().brush.setColor(kRed);
    c.fillRect({12, 12, 16, 16});
    c.popLayer();
    c.setBrush(Brush::solid(kWhite));
    c.drawLayer(layer, {40, 8, 56, 24});
    const api::PixelData data = render(kBlack);
    expectPixel(data, 41, 9, rgba(kGreen));
    expectPixel(data, 45, 13, rgba(kRed));
    expectPixel(data, 54, 22, rgba(kGreen));
    expectPixel(data, 10, 10, rgba(kBlack)); // nothing drawn where the layer was recorded
    expectPixel(data, 57, 12, rgba(kBlack));
}

// The 5-tap kernel the two 3-lookup passes apply for a residual radius r (two taps merged per lookup).
std::vector<double> blurKernel(double r) {
    const double sigma = std::sqrt(r);
    double g[3];
    for (int i = 0; i < 3; ++i)
        g[i] = std::exp(-(i * i) / (2 * sigma * sigma)) / (sigma * 2.5066282749176025);
    const double sum = g[0] + 2 * g[1] + 2 * g[2];
    return {g[2] / sum, g[1] / sum, g[0] / sum, g[1] / sum, g[2] / sum};
}

TEST_P(CanvasPixelTest, ABlurSpreadsAWhiteSquareByItsGaussianKernel) {
    Canvas& c = *canvas;
    c.blurCanvas(5.0f);
    c.state().brush.setColor(kWhite);
    c.fillRect({24, 24, 40, 40});
    c.popBlur();
    const api::PixelData data = render(kBlack);
    const std::vector<double> k = blurKernel(5.0);
    auto spread = [&](int x) { // the blurred box [24, 40) along one axis
        double sum = 0;
        for (int t = -2; t <= 2; ++t)
            if (x + t >= 24 && x + t < 40)
                sum += k[static_cast<std::size_t>(t + 2)];
        return sum;
    };
    for (int y : {20, 22, 23, 24, 25, 32})
        for (int x : {21, 22, 23, 24, 26, 32, 39, 41}) {
            const int v = static_cast<int>(std::lround(255.0 * spread(x) * spread(y)));
            expectPixel(data, x, y, {v, v, v, 255}, 4);
        }
    expectPixel(data, 10, 10, rgba(kBlack));
}

TEST_P(CanvasPixelTest, APlaneIsDrawnThroughItsMatrices) {
    Canvas& c = *canvas;
    // Logical pixels of the 64 x 64 target to clip space, column-major.
    float toClip[16] = {1.0f / 32, 0, 0, 0, 0, -1.0f / 32, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float halfway[16] = {1, 0, 0, 0, 0, 1, 0, 0,
                         0, 0, 1, 0, 0, 0, 0, 2}; // w = 2: half the size about the centre
    for (const float* second : {identity, halfway}) {
        c.begin3DPlane({16, 16, 48, 48});
        c.state().brush.setColor(kGreen);
        c.fillRect({16, 16, 48, 48});
        c.state().brush.setColor(kRed);
        c.fillRect({16, 16, 32, 32});
        float b[16];
        std::copy(second, second + 16, b);
        c.set3DMatrices(toClip, b);
        c.end3DPlane();
        const api::PixelData data = render(kBlack);
        if (second == identity) {
            expectPixel(data, 17, 17, rgba(kRed));
            expectPixel(data, 40, 40, rgba(kGreen));
            expectPixel(data, 47, 20, rgba(kGreen));
            expectPixel(data, 14, 30, rgba(kBlack));
            expectPixel(data, 49, 30, rgba(kBlack));
        } else {
            expectPixel(data, 25, 25, rgba(kRed));
            expectPixel(data, 38, 38, rgba(kGreen));
            expectPixel(data, 22, 30, rgba(kBlack));
            expectPixel(data, 41, 30, rgba(kBlack));
        }
    }
}

TEST_P(CanvasPixelTest, TextIsTintedCoverageAndColourGlyphsAreDrawnAsTheyAre) {
    auto fonts = std::make_unique<TestFontManager>();
    auto font = std::make_shared<TestFont>(device, true);
    fonts->add("test", font);
    Canvas& c = *canvas;
    c.setFontManager(fonts.get());
    c.state().brush.setColor(0xFF00FFFFu); // yellow
    const canvas::PointF end = c.drawText("L1l", {2, 2}, -8.0f, "test");
    EXPECT_EQ(end.x, 20.0f);
    EXPECT_EQ(end.y, 9.0f) << "the baseline one ascent down";
    EXPECT_EQ(c.measureText("test", "L1l", -8.0f), std::make_pair(18.0f, 8.0f));
    EXPECT_EQ(c.measureText("test", "", -8.0f), std::make_pair(0.0f, 8.0f));
    ASSERT_EQ(c.commandLists().size(), 1u);
    int commands = 0;
    for (auto* command = c.commandLists()[0]->head; command; command = command->next)
        ++commands;
    EXPECT_EQ(commands, 2) << "one per glyph page";
    EXPECT_EQ(c.state().brush.color(), 0xFF00FFFFu);

    const api::PixelData data = render(kBlack);
    // 'L': the left column of the 5 x 7 glyph and its bottom row; ink starts one pixel into the cell.
    const Rgba yellow = rgba(0xFF00FFFFu);
    for (int y = 2; y <= 8; ++y)
        expectPixel(data, 3, y, yellow);
    for (int x = 3; x <= 7; ++x)
        expectPixel(data, x, 8, yellow);
    expectPixel(data, 5, 4, rgba(kBlack));
    // '1' starts at 8: its top row has one dot at the middle column.
    expectPixel(data, 11, 2, yellow);
    expectPixel(data, 9, 2, rgba(kBlack));
    // The lower-case 'l' comes from the colour page: as it is, not tinted.
    expectPixel(data, 15, 5, rgba(TestFont::kColourGlyph));
    expectPixel(data, 17, 8, rgba(TestFont::kColourGlyph));

    // A text layout: its runs drawn through the canvas, clipped to its box.
    struct Run {
        api::IImage* texture;
        canvas::QuadStreamHandle stream;
    };
    struct Layout {
        canvas::RectF box() const { return {0, 20, 12, 40}; }
        std::vector<Run>& glyphRuns(Canvas&) { return runs; }
        std::vector<Run> runs;
    } layout;
    for (float x : {2.0f, 12.0f}) {
        const CachedGlyph& glyph = font->glyph('L', 8);
        canvas::TexturedQuad quad;
        quad.rect = {x, 22, x + 8, 30};
        quad.set0 = {static_cast<std::int16_t>(glyph.texLeft), static_cast<std::int16_t>(glyph.texTop),
                     static_cast<std::int16_t>(glyph.texRight), static_cast<std::int16_t>(glyph.texBottom)};
        layout.runs.push_back({glyph.texture, c.acquireQuadStream(1)});
        layout.runs.back().stream->quads.push_back(quad);
    }
    c.drawTextLayout(layout);
    const api::PixelData laidOut = render(kBlack);
    expectPixel(laidOut, 3, 25, yellow);
    expectPixel(laidOut, 13, 25, rgba(kBlack)); // the second run lies outside the box
    layout.runs.clear();

    test::LogCapture log;
    c.setFontManager(nullptr);
    EXPECT_EQ(c.drawText("x", {1, 1}, -8.0f, "test"), (canvas::PointF{1, 1}));
    c.setFontManager(fonts.get());
    EXPECT_EQ(c.measureText("missing", "x", -8.0f), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"FontManager instance is not set on this instance of Canvas",
                                        "Failed to load font 'missing'"}));
    m_log.clear();
    c.beginFrame();
    c.setFontManager(nullptr);
    font.reset();
}

TEST_P(CanvasPixelTest, FilledAndRoundedRectanglesBlendOverWhatIsThere) {
    Canvas& c = *canvas;
    c.setBrush(Brush::solid(0x800000FFu)); // red, alpha 128
    c.beginPath();
    c.drawRect({4, 4, 20, 20});
    c.setBrush(Brush::solid(kWhite));
    c.drawRoundRect({24, 24, 60, 52}, 10, 10);
    c.endPath();
    const api::PixelData data = render(kBlack);
    const double a = 128.0 / 255.0;
    expectPixel(data, 10, 10, {static_cast<int>(std::lround(255 * a)), 0, 0, 255});
    expectPixel(data, 3, 10, rgba(kBlack));
    expectPixel(data, 25, 25, rgba(kBlack)); // outside the corner's arc
    expectPixel(data, 30, 30, rgba(kWhite));
    expectPixel(data, 42, 24, rgba(kWhite)); // the middle of the top edge
    expectPixel(data, 24, 38, rgba(kWhite));
    expectPixel(data, 59, 51, rgba(kBlack));
}

// A translucent fill leaves alpha a in a cleared layer by the blend's alpha equation (one, one minus source
// alpha); a Direct3D 9 device without separate alpha blending applies the colour equation to alpha as well,
// leaving a². Drawn premultiplied over white, the layer shows 1 - alpha in green and blue.
TEST_P(CanvasPixelTest, ALayerKeepsTheAlphaItsBlendGives) {
    auto scene = [this] {
        Canvas& c = *canvas;
        canvas::Layer* layer = c.pushLayer(0, 0, 16, 16);
        c.setBrush(Brush::solid(0x800000FFu)); // red, alpha 128
        c.beginPath();
        c.drawRect({0, 0, 16, 16});
        c.endPath();
        c.popLayer();
        c.setBlendMode(canvas::MultiplicativePremultiplied);
        c.setBrush(Brush::solid(kWhite));
        c.drawLayer(layer, {8, 8, 24, 24});
        return render(kWhite);
    };
    const double a = 128.0 / 255.0;
    auto rest = [](double alpha) { return static_cast<int>(std::lround(255 * (1 - alpha))); };
    EXPECT_TRUE(device->features().SeparateBlendState);
    expectPixel(scene(), 16, 16, {255, rest(a), rest(a), 255});
    if (GetParam() != Backend::D3D9)
        return;
    stop();
    gpu::DeviceCaps9 caps;
    caps.primitiveMiscCaps &= ~gpu::PrimitiveMiscCaps9::SEPARATEALPHABLEND;
    ASSERT_TRUE(start(Backend::D3D9, 64, 64, 1.0f, caps));
    EXPECT_FALSE(device->features().SeparateBlendState);
    expectPixel(scene(), 16, 16, {255, rest(a * a), rest(a * a), 255});
}

// Coverage the stroke pass gives a pixel centre `d` pixels inside an edge of a stroke `padded` pixels wide,
// for a stroke along an axis.
double strokeCoverage(double d, double padded) {
    auto smoothstep = [](double e0, double e1, double x) {
        const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
        return t * t * (3 - 2 * t);
    };
    const double u = 2 * d / padded;
    const double f = 0.5 * std::trunc(32767.0 / padded) / 32767.0;
    const double du = 2 / padded;
    return smoothstep(f - du, f + du, u) * (1 - smoothstep(2 - f - du, 2 - f + du, u));
}

class WideCanvasPixelTest : public CanvasPixelTest {
protected:
    void SetUp() override {
        if (!start(GetParam(), 128, 128))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    void stroke(const canvas::Pen& pen, std::initializer_list<canvas::PointF> points) {
        canvas->setPen(pen);
        canvas->beginPath();
        auto it = points.begin();
        canvas->moveTo(*it);
        for (++it; it != points.end(); ++it)
            canvas->lineTo(*it);
        canvas->endPath();
    }
    static int value(const api::PixelData& data, int x, int y) { return pixel(data, x, y)[0]; }
};

TEST_P(WideCanvasPixelTest, WidthsCapsDashesAndJoins) {
    using canvas::Pen;
    canvas->state().brush.kind = Brush::NoFill;
    // Widths: a 4-pixel line padded to 4.5 from y 17.75 to 22.25, smoothed at both edges.
    stroke(Pen(kWhite, 4.0f, Pen::Solid, Pen::ButtCap, Pen::MiterJoin), {{4, 20}, {60, 20}});
    // Caps: the same segment with butt, square and round ends.
    stroke(Pen(kWhite, 6.0f, Pen::Solid, Pen::ButtCap, Pen::MiterJoin), {{10, 40}, {30, 40}});
    stroke(Pen(kWhite, 6.0f, Pen::Solid, Pen::SquareCap, Pen::MiterJoin), {{50, 40}, {70, 40}});
    stroke(Pen(kWhite, 6.0f, Pen::Solid, Pen::RoundCap, Pen::MiterJoin), {{90, 40}, {110, 40}});
    // Dashes of 4 and 1 widths: 8 pixels on, 2 off.
    stroke(Pen(kWhite, 2.0f, Pen::Dashed, Pen::ButtCap, Pen::MiterJoin), {{4, 60}, {124, 60}});
    // Joins at a right angle of an 8-pixel stroke.
    stroke(Pen(kWhite, 8.0f, Pen::Solid, Pen::ButtCap, Pen::MiterJoin), {{10, 100}, {30, 100}, {30, 80}});
    stroke(Pen(kWhite, 8.0f, Pen::Solid, Pen::ButtCap, Pen::BevelJoin), {{50, 100}, {70, 100}, {70, 80}});
    stroke(Pen(kWhite, 8.0f, Pen::Solid, Pen::ButtCap, Pen::RoundJoin), {{90, 100}, {110, 100}, {110, 80}});
    const api::PixelData data = render(kBlack);

    for (int y = 16; y <= 23; ++y) {
        const double d = std::min(y + 0.5 - 17.75, 22.25 - (y + 0.5));
        const int expected = d <= 0 ? 0 : static_cast<int>(std::lround(255 * strokeCoverage(d, 4.5)));
        EXPECT_NEAR(value(data, 30, y), expected, 3) << "row " << y;
    }
    EXPECT_EQ(value(data, 9, 40), 0) << "butt: nothing before the start";
    EXPECT_EQ(value(data, 10, 40), 255);
    EXPECT_EQ(value(data, 47, 40), 255) << "square: extended by half the padded width";
    EXPECT_EQ(value(data, 45, 40), 0);
    EXPECT_GT(value(data, 87, 40), 200) << "round: a half disc";
    EXPECT_EQ(value(data, 87, 37), 0);

    const int dashRow = 60;
    const int lit = static_cast<int>(std::lround(255 * strokeCoverage(0.75, 2.5)));
    for (int x : {5, 8, 11, 15, 20, 25})
        EXPECT_NEAR(value(data, x, dashRow), lit, 3) << "dash at " << x;
    for (int x : {12, 13, 22, 23})
        EXPECT_LT(value(data, x, dashRow), 10) << "gap at " << x;

    EXPECT_GT(value(data, 33, 103), 150) << "miter: the outer corner is filled";
    EXPECT_LT(value(data, 73, 103), 10) << "bevel: the corner is cut";
    EXPECT_GT(value(data, 71, 101), 150);
    // Round: the outer corner is an arc of the padded width around the inner corner (106, 96).
    EXPECT_GT(value(data, 111, 101), 150) << "round: inside the arc";
    EXPECT_LT(value(data, 113, 103), 10) << "round: outside it";
}

TEST_P(WideCanvasPixelTest, ALongPolylineStaysOnItsPath) {
    using canvas::Pen;
    canvas->state().brush.kind = Brush::NoFill;
    canvas->setPen(Pen(kWhite, 1.5f, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
    canvas->beginPath();
    std::uint32_t seed = 7;
    float y = 64;
    for (int i = 0; i < 10000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        y = std::clamp(y + (float(seed >> 8) / 16777216.0f - 0.5f) * 3.0f, 56.0f, 72.0f);
        const canvas::PointF p{4.0f + 120.0f * float(i) / 9999.0f, y};
        if (i == 0)
            canvas->moveTo(p);
        else
            canvas->lineTo(p);
    }
    canvas->endPath();
    const api::PixelData data = render(kBlack);
    int stray = 0;
    for (int yy = 0; yy < 128; ++yy)
        for (int x = 0; x < 128; ++x)
            if ((yy < 50 || yy > 78) && value(data, x, yy) > 0)
                ++stray;
    EXPECT_EQ(stray, 0);
    int lit = 0;
    for (int yy = 50; yy <= 78; ++yy)
        lit += value(data, 64, yy) > 100;
    EXPECT_GT(lit, 0);
}

TEST_P(WideCanvasPixelTest, ASnapshotRedrawsWhatLiesBehindARectangle) {
    Canvas& c = *canvas;
    c.state().brush.setColor(kRed);
    c.fillRect({10, 10, 30, 30});
    c.state().brush.setColor(kBlue);
    c.fillRect({20, 20, 40, 40});
    c.fillRect({100, 100, 110, 110}); // outside the snapshot
    // Another layer of the same depth first, so that the snapshot's region does not start at its
    // target's origin.
    c.pushLayer(0, 0, 20, 20);
    c.popLayer();
    canvas::Layer* behind = c.snapshotBehind(0.0f, 0, 0, 50, 50);
    ASSERT_NE(behind, nullptr);
    EXPECT_NE(behind->x, 0);
    c.setBlendMode(canvas::MultiplicativePremultiplied);
    EXPECT_EQ(c.blendIndex(), c.findPass("canvas_effects.lua", "multiplicative_premultiplied"));
    c.setBrush(Brush::solid(kWhite));
    c.drawLayer(behind, {60, 60, 110, 110});
    const api::PixelData data = render(kBlack);
    expectPixel(data, 75, 75, rgba(kRed));
    expectPixel(data, 85, 85, rgba(kBlue)); // the later rectangle stays on top
    expectPixel(data, 95, 95, rgba(kBlue));
    expectPixel(data, 65, 65, rgba(kBlack));  // nothing was behind there
    expectPixel(data, 105, 105, rgba(kBlue)); // the rectangle outside was not copied over itself
    expectPixel(data, 15, 15, rgba(kRed));    // the originals stay
}

TEST_P(CanvasPixelTest, MasksAndVideoFramesGoThroughTheirPasses) {
    Canvas& c = *canvas;
    const std::uint32_t green[4] = {kGreen, kGreen, kGreen, kGreen};
    const std::uint32_t mask[2] = {0xFFFFFFFFu, 0x00FFFFFFu}; // opaque left, clear right
    const Sprite sprite = spriteOf(makeTexture(2, 2, green), 2, 2);
    const Sprite maskSprite = spriteOf(makeTexture(2, 1, mask), 2, 1);
    c.pushState();
    c.setBrush(Brush::solid(kWhite));
    c.setBlendMode(canvas::Mask);
    c.drawMaskedSprite(sprite, maskSprite, {0, 0, 20, 10}, 0);
    c.popState();
    // One video frame plane each: Y 81, U 90, V 240 (a red in BT.601 video range).
    const std::uint8_t y = 81, u = 90, v = 240;
    api::ITexture2D* planes[3] = {makeTexture(1, 1, &y, api::PixelFormat::R8),
                                  makeTexture(1, 1, &u, api::PixelFormat::R8),
                                  makeTexture(1, 1, &v, api::PixelFormat::R8)};
    c.setBrush(Brush::solid(kWhite));
    c.drawYUVFrame(planes[0], planes[1], planes[2], {0, 20, 20, 40}, 0);
    const api::PixelData data = render(kBlack);
    expectPixel(data, 2, 5, rgba(kGreen));
    expectPixel(data, 17, 5, rgba(kBlack));
    const double yy = 1.1643 * (81 / 255.0 - 0.0625);
    const double uu = 90 / 255.0 - 0.5;
    const double vv = 240 / 255.0 - 0.5;
    auto byte = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    expectPixel(data, 10, 30,
                {byte(yy + 1.5958 * vv), byte(yy - 0.39173 * uu - 0.8129 * vv), byte(yy + 2.017 * uu), 255},
                2);
}

TEST_P(CanvasPixelTest, DrawingGoesOnAfterTheDeviceIsLostAndRestored) {
    Canvas& c = *canvas;
    const std::uint32_t green = kGreen, blue = kBlue;
    const Sprite managed =
        spriteOf(makeTexture(1, 1, &green, api::PixelFormat::RGBA8, api::ResourceUsage::Dynamic), 1, 1);
    const Sprite plain = spriteOf(makeTexture(1, 1, &blue), 1, 1);
    c.pushLayer(0, 0, 10, 10);
    c.popLayer();
    render(kBlack);
    EXPECT_GT(c.framebufferManager().framebufferCount(), 0u);
    loseDevice();
    EXPECT_EQ(c.framebufferManager().framebufferCount(), 0u) << "pooled targets go with the device";
    restoreDevice();
    drawAfterLoss(managed, plain);
    const api::PixelData data = render(kBlack);
    expectPixel(data, 5, 5, rgba(kGreen));
    expectPixel(data, 35, 35, rgba(kRed));
    if (GetParam() == Backend::D3D9)
        expectPixel(data, 5, 25, rgba(kGreen));
    else
        EXPECT_NE(pixel(data, 5, 25), rgba(kGreen)) << "the Dynamic texture comes back empty";
    EXPECT_NE(pixel(data, 15, 25), rgba(kBlue)) << "the Default texture comes back empty";
}

// A window's resize goes through the Direct3D 9 device's reset, a loss like any other. (A Direct3D 11 swap
// chain takes the new size from the window at its present, which a headless run does not have.)
using ResizePixelTest = CanvasPixelTest;

TEST_P(ResizePixelTest, AResizeResetsTheDeviceAndDrawingGoesOn) {
    const std::uint32_t green = kGreen, blue = kBlue;
    const Sprite managed =
        spriteOf(makeTexture(1, 1, &green, api::PixelFormat::RGBA8, api::ResourceUsage::Dynamic), 1, 1);
    const Sprite plain = spriteOf(makeTexture(1, 1, &blue), 1, 1);
    render(kBlack);
    resizeWindow(80, 48);
    drawAfterLoss(managed, plain);
    const api::PixelData data = render(kBlack);
    ASSERT_EQ(data.width, 80u);
    ASSERT_EQ(data.height, 48u);
    expectPixel(data, 5, 5, rgba(kGreen));
    expectPixel(data, 35, 35, rgba(kRed));
    expectPixel(data, 79, 47, rgba(kBlack));
    expectPixel(data, 5, 25, rgba(kGreen));
    EXPECT_NE(pixel(data, 15, 25), rgba(kBlue)) << "the Default texture comes back empty";
}

// An Archimedean spiral around the centre of a size x size image, from radius r0 outwards with rings
// `spacing` apart and a point every `step` pixels along it; point k is moved outwards by offset(k).
template <class Offset>
std::vector<canvas::PointF> spiral(int count, float size, double r0, double spacing, double step,
                                   Offset offset) {
    const double b = spacing / (2 * std::numbers::pi);
    double theta = 0;
    std::vector<canvas::PointF> points;
    for (int k = 0; k < count; ++k) {
        const double r = r0 + b * theta + offset(k);
        points.push_back({float(size / 2 + r * std::cos(theta)), float(size / 2 + r * std::sin(theta))});
        theta += step / std::hypot(r0 + b * theta, b);
    }
    return points;
}

// Paths of 100,000 points drawn white over black, against Cairo's coverage of the same paths.
class LongPathPixelTest : public CanvasPixelTest {
protected:
    static constexpr int kSize = 1024;
    static constexpr int kTile = 32;

    void SetUp() override {
        if (!start(GetParam(), kSize, kSize))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    void drawPath(const std::vector<canvas::PointF>& points, bool closed) {
        canvas->beginPath();
        canvas->moveTo(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            canvas->lineTo(points[i]);
        if (closed)
            canvas->closePath();
        canvas->endPath();
    }
    // The canvas's coverage against Cairo's: every pixel that Cairo covers wholly at least half covered (a
    // triangle left out leaves a hole), and the coverage summed over tiles of kTile x kTile pixels within
    // `tolerance` of Cairo's times `scale`, what the canvas's edge smoothing keeps of the exact coverage (a
    // part of the path left out leaves tiles empty), the whole within 2%.
    static void expectCoverageLike(const api::PixelData& data, const std::vector<float>& cairo, double scale,
                                   double tolerance) {
        auto ours = [&](int x, int y) { return pixel(data, x, y)[0] / 255.0; };
        auto theirs = [&](int x, int y) { return double(cairo[std::size_t(y) * kSize + std::size_t(x)]); };
        int holes = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (theirs(x, y) >= 0.99 && ours(x, y) < 0.5 && ++holes <= 5)
                    ADD_FAILURE() << "a hole at " << x << ", " << y;
        EXPECT_EQ(holes, 0);
        double canvasTotal = 0, cairoTotal = 0;
        int differing = 0;
        for (int ty = 0; ty < kSize; ty += kTile) {
            for (int tx = 0; tx < kSize; tx += kTile) {
                double canvasTile = 0, cairoTile = 0;
                for (int y = ty; y < ty + kTile; ++y)
                    for (int x = tx; x < tx + kTile; ++x) {
                        canvasTile += ours(x, y);
                        cairoTile += scale * theirs(x, y);
                    }
                canvasTotal += canvasTile;
                cairoTotal += cairoTile;
                if (std::fabs(canvasTile - cairoTile) > tolerance * cairoTile + 2.0 && ++differing <= 5)
                    ADD_FAILURE() << "tile at " << tx << ", " << ty << ": " << canvasTile << " against "
                                  << cairoTile;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_NEAR(canvasTotal, cairoTotal, 0.02 * cairoTotal);
    }
};

TEST_P(LongPathPixelTest, AStrokeIsDrawnWhole) {
    // Points 1.5 pixels apart, so that none is thinned away; rings 5 pixels apart.
    const auto points = spiral(100000, kSize, 12, 5, 1.5, [](int) { return 0.0; });
    canvas->state().brush.kind = Brush::NoFill;
    canvas->setPen(
        canvas::Pen(kWhite, 1.5f, canvas::Pen::Solid, canvas::Pen::ButtCap, canvas::Pen::BevelJoin));
    drawPath(points, false);
    // The stroke pass smooths both edges inside the padded width: a 1.5-pixel line keeps about 83% of it.
    expectCoverageLike(render(kBlack), cairoCoverage(kSize, kSize, points, 1.5), 0.83, 0.15);
}

TEST_P(LongPathPixelTest, AFillIsDrawnWhole) {
    // A band about 4 pixels wide along a spiral whose rings lie 8 pixels apart; both edges zigzag, so that
    // the contour cleaning keeps every point.
    auto zigzag = [](double side) { return [side](int k) { return side * 2.0 + (k % 2 ? 0.6 : -0.6); }; };
    auto points = spiral(50000, kSize, 30, 8, 1.6, zigzag(1));
    const auto inner = spiral(50000, kSize, 30, 8, 1.6, zigzag(-1));
    points.insert(points.end(), inner.rbegin(), inner.rend());
    canvas->setPen(canvas::Pen());
    canvas->setBrush(Brush::solid(kWhite));
    drawPath(points, true);
    expectCoverageLike(render(kBlack), cairoCoverage(kSize, kSize, points, 0), 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CanvasPixelTest, kBackends, backendName);
INSTANTIATE_TEST_SUITE_P(Backends, LongPathPixelTest, kBackends, backendName);
INSTANTIATE_TEST_SUITE_P(Backends, WideCanvasPixelTest, kBackends, backendName);
INSTANTIATE_TEST_SUITE_P(Backends, ResizePixelTest, ::testing::Values(Backend::D3D9), backendName);

} // namespace
} // namespace F2::renderer::canvastest
