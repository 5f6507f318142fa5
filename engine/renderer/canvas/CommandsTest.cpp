#include "engine/renderer/canvas/BlitTextureCommand.h"
#include "engine/renderer/canvas/BlitYUVFrameCommand.h"
#include "engine/renderer/canvas/Draw3DQuad.h"
#include "engine/renderer/canvas/DrawGaussStepCommand.h"
#include "engine/renderer/canvas/DrawNinePatchCommand.h"
#include "engine/renderer/canvas/DrawQuadsStreamCommand.h"
#include "engine/renderer/canvas/DrawScaledSpriteCommand.h"
#include "engine/renderer/canvas/DrawTiledSpriteCommand.h"
#include "engine/renderer/canvas/TexturedQuad.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"
#include "engine/renderer/images/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::renderer::canvastest {
namespace {

using namespace canvas;
using namespace canvas::commands;

// The vertices' positions back in target pixels, top-left corner of each quad.
template <class Vertex> PointF pixelOf(const Vertex& v, float w, float h) {
    return {std::round((v.x + 1.0f) * w * 0.5f * 1000.0f) / 1000.0f,
            std::round((1.0f - v.y) * h * 0.5f * 1000.0f) / 1000.0f};
}

TEST(TexturedQuadTest, ClippingCutsCoordinatesInProportion) {
    struct Case {
        const char* name;
        RectF rect;
        RectF clip;
        RectF rectAfter;
        TexCoords coordsAfter;
    };
    const Case cases[] = {
        {"right half", {0, 0, 100, 100}, {50, 0, 200, 200}, {50, 0, 100, 100}, {16383, 0, 32767, 32767}},
        {"given right to left: mirrored",
         {100, 0, 0, 100},
         {0, 0, 200, 200},
         {0, 0, 100, 100},
         {32767, 0, 0, 32767}},
        {"top quarter cut", {0, 0, 100, 100}, {0, 25, 100, 100}, {0, 25, 100, 100}, {0, 8191, 32767, 32767}},
        {"outside", {0, 0, 10, 10}, {20, 20, 30, 30}, RectF::empty(), {0, 0, 32767, 32767}},
        {"zero width: untouched", {5, 0, 5, 100}, {50, 50, 60, 60}, {5, 0, 5, 100}, {0, 0, 32767, 32767}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TexturedQuad quad;
        quad.rect = k.rect;
        quad.set0 = TexCoords::unit();
        quad.clip(k.clip);
        EXPECT_EQ(quad.rect, k.rectAfter);
        EXPECT_EQ(quad.set0, k.coordsAfter);
    }
    TexturedQuad kept;
    kept.rect = {0, 0, 100, 100};
    kept.set0 = {0, 0, 300, 300};
    kept.keep0 = 1;
    kept.clip({50, 50, 100, 100});
    EXPECT_EQ(kept.set0, (TexCoords{0, 0, 300, 300})) << "texel coordinates wait for their texture";
}

class CommandsTest : public RecordCanvasFixture {
protected:
    Sprite sprite(std::int16_t w, std::int16_t h, bool withTexture = true) {
        Sprite s;
        s.texture =
            withTexture ? makeTexture(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)) : nullptr;
        s.width = w;
        s.height = h;
        s.uRight = withTexture ? 32767 : static_cast<std::uint16_t>(w);
        s.vBottom = withTexture ? 32767 : static_cast<std::uint16_t>(h);
        return s;
    }
};

TEST_F(CommandsTest, TexelRectanglesAndPendingCoordinatesBecomeNormalised) {
    EXPECT_EQ(texelRectToCoordinates({0, 0, 64, 64}, makeTexture(64, 64)), (TexCoords{0, 0, 32767, 32767}));
    EXPECT_EQ(texelRectToCoordinates({0, 0, 64, 64}, makeTexture(128, 128)), (TexCoords{0, 0, 16384, 16384}));

    Canvas& c = makeCanvas(400, 400);
    const Sprite waiting = sprite(300, 300, false);
    auto* command =
        c.arena().make<DrawScaledSpriteCommand<V2T1C>>(c, waiting, nullptr, RectF{0, 0, 300, 300}, 0);
    ASSERT_TRUE(command->pending0);
    command->texture0 = makeTexture(300, 300);
    V2T1C* v = command->vertices;
    convertPending(v, 4, *command, command->pending0, command->pending1);
    EXPECT_EQ(v[2].s, 32700) << "300 x (32768 / 300)";
    EXPECT_EQ(v[2].t, 32700);
    EXPECT_FALSE(command->pending0) << "converted once";

    const Sprite tiny = sprite(1, 1, false);
    auto* one = c.arena().make<DrawScaledSpriteCommand<V2T1C>>(c, tiny, nullptr, RectF{0, 0, 10, 10}, 0);
    one->texture0 = makeTexture(1, 1);
    convertPending(one->vertices, 4, *one, one->pending0, one->pending1);
    EXPECT_EQ(one->vertices[2].s, 32767);
}

TEST_F(CommandsTest, ScaledSpritesFollowTheirFitMode) {
    struct Case {
        const char* name;
        std::int16_t w, h;
        RectF rect;
        int mode;
        RectF drawn;
        TexCoords coords;
    };
    const Case cases[] = {
        {"stretch", 50, 50, {10, 10, 110, 50}, 0, {10, 10, 110, 50}, {0, 0, 32767, 32767}},
        {"centre: rows 5 to 45 of 50", 50, 50, {0, 0, 100, 40}, 1, {25, 0, 75, 40}, {0, 3276, 32767, 29491}},
        {"cover: the left half", 100, 50, {0, 0, 100, 100}, 2, {0, 0, 100, 100}, {0, 0, 16384, 32767}},
        {"contain: at the top", 100, 50, {0, 0, 100, 100}, 3, {0, 0, 100, 50}, {0, 0, 32767, 32767}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas& c = makeCanvas(200, 200);
        const Sprite s = sprite(k.w, k.h);
        auto* command = c.arena().make<DrawScaledSpriteCommand<V2T1C>>(c, s, nullptr, k.rect, k.mode);
        const V2T1C* v = command->vertices;
        EXPECT_EQ(pixelOf(v[0], 200, 200), (PointF{k.drawn.left, k.drawn.top}));
        EXPECT_EQ(pixelOf(v[2], 200, 200), (PointF{k.drawn.right, k.drawn.bottom}));
        EXPECT_EQ((TexCoords{v[0].s, v[0].t, v[2].s, v[2].t}), k.coords);
        EXPECT_EQ(command->bounds, roundOut(k.drawn));
    }

    SCOPED_TRACE("a mirroring transform mirrors the picture");
    Canvas& c = makeCanvas(200, 200);
    c.currentTransform().m[0] = 100.0f;
    c.currentTransform().m[2] = -1.0f;
    const Sprite s = sprite(10, 10);
    auto* mirrored = c.arena().make<DrawScaledSpriteCommand<V2T1C>>(c, s, nullptr, RectF{0, 0, 50, 50}, 0);
    EXPECT_EQ(pixelOf(mirrored->vertices[0], 200, 200), (PointF{50, 0}));
    EXPECT_EQ(mirrored->vertices[0].s, 32767);
    EXPECT_EQ(mirrored->vertices[2].s, 0);
}

TEST_F(CommandsTest, NinePatchCornersStayAtTheirMarginsInsideTheClip) {
    Canvas& c = makeCanvas(200, 200);
    Sprite s = sprite(64, 64);
    s.margins[0] = s.margins[1] = s.margins[2] = s.margins[3] = 10;
    auto* command =
        c.arena().make<DrawNinePatchCommand<V2T1C>>(c, c.arena(), s, nullptr, RectF{0, 0, 16, 40}, s.margins);
    ASSERT_EQ(command->vertices.size(), 36u);
    // Corners are 8 x 8 (half the narrow side) while the texel cells stay 10 wide: 10 x 512.
    EXPECT_EQ(pixelOf(command->vertices[2], 200, 200), (PointF{8, 8}));
    EXPECT_EQ(command->vertices[2].s, 5120);
    EXPECT_EQ(pixelOf(command->vertices[4 * 8 + 2], 200, 200), (PointF{16, 40}));

    c.setClipRect({0, 0, 200, 20}, false);
    auto* clipped =
        c.arena().make<DrawNinePatchCommand<V2T1C>>(c, c.arena(), s, nullptr, RectF{0, 0, 30, 40}, s.margins);
    EXPECT_EQ(clipped->vertices.size(), 24u) << "the bottom row of patches is gone";
    EXPECT_EQ(clipped->bounds, (PixelRect{0, 0, 30, 20}));
}

TEST_F(CommandsTest, TilesRepeatAndCutAtTheEdges) {
    Canvas& c = makeCanvas(200, 200);
    const Sprite s = sprite(32, 32);
    auto* tiles =
        c.arena().make<DrawTiledSpriteCommand<V2T1C>>(c, c.arena(), s, nullptr, RectF{0, 0, 100, 70}, 6);
    ASSERT_EQ(tiles->vertices.size(), 4u * 12u) << "four columns of three rows";
    const V2T1C* last = &tiles->vertices[4 * 11];
    EXPECT_EQ(pixelOf(last[0], 200, 200), (PointF{96, 64}));
    EXPECT_EQ(pixelOf(last[2], 200, 200), (PointF{100, 70}));
    EXPECT_EQ(last[2].s, 4095) << "4 of 32 texels";
    EXPECT_EQ(last[2].t, 6143) << "6 of 32 texels";

    SCOPED_TRACE("half a tile left of the clip");
    c.setClipRect({0, 0, 200, 200}, false);
    auto* shifted =
        c.arena().make<DrawTiledSpriteCommand<V2T1C>>(c, c.arena(), s, nullptr, RectF{-16, 0, 48, 32}, 6);
    ASSERT_EQ(shifted->vertices.size(), 8u);
    EXPECT_EQ(pixelOf(shifted->vertices[0], 200, 200), (PointF{0, 0}));
    EXPECT_EQ(shifted->vertices[0].s, 16383);

    SCOPED_TRACE("odd rows staggered by 16");
    Sprite staggered = s;
    staggered.tileOffset = 16;
    staggered.tileOffsetAxis = 1;
    staggered.tileOffsetParity = 0;
    auto* rows = c.arena().make<DrawTiledSpriteCommand<V2T1C>>(c, c.arena(), staggered, nullptr,
                                                               RectF{0, 0, 64, 64}, 6);
    // Column 0 holds row 0 at x 0 and row 1 from x -16 (its right half); column 2 fills row 1's end.
    std::vector<PointF> topLefts;
    for (std::size_t i = 0; i < rows->vertices.size(); i += 4)
        topLefts.push_back(pixelOf(rows->vertices[i], 200, 200));
    EXPECT_EQ(topLefts, (std::vector<PointF>{{0, 0}, {0, 32}, {32, 0}, {16, 32}, {48, 32}}));
    EXPECT_EQ(rows->vertices[4].s, 16383);
}

TEST_F(CommandsTest, QuadStreamsKeepOnlyWhatTheClipShows) {
    Canvas& c = makeCanvas(100, 100);
    c.setClipRect({0, 0, 50, 50}, false);
    QuadStream stream;
    for (RectF r : {RectF{10, 10, 20, 20}, RectF{40, 10, 60, 20}, RectF{70, 70, 80, 80}, RectF::empty()}) {
        TexturedQuad q;
        q.rect = r;
        q.set0 = TexCoords::unit();
        stream.quads.push_back(q);
    }
    auto* command = c.arena().make<DrawQuadsStreamCommand<V2T1C>>(c, c.arena(), stream, makeTexture(8, 8));
    ASSERT_EQ(command->vertices.size(), 8u);
    EXPECT_EQ(command->vertices[6].s, 16383) << "the cut glyph keeps half its coordinates";
    EXPECT_EQ(command->bounds, (PixelRect{10, 10, 50, 20}));

    stream.quads.erase(stream.quads.begin(), stream.quads.begin() + 2);
    auto* hidden = c.arena().make<DrawQuadsStreamCommand<V2T1C>>(c, c.arena(), stream, nullptr);
    EXPECT_TRUE(hidden->isEmpty());
}

TEST_F(CommandsTest, VideoFramesFitLikeSprites) {
    Canvas& c = makeCanvas(1000, 1000);
    api::ITexture2D* y = makeTexture(1280, 720, api::PixelFormat::R8);
    auto* cover = c.arena().make<BlitYUVFrameCommand<V2T1C>>(c, y, y, y, RectF{0, 0, 640, 640}, 2);
    EXPECT_EQ(pixelOf(cover->vertices[2], 1000, 1000), (PointF{640, 640}));
    EXPECT_EQ(cover->vertices[2].s, 18431) << "0.5625 of the width";
    EXPECT_EQ(cover->vertices[2].t, 32767);
    auto* contain = c.arena().make<BlitYUVFrameCommand<V2T1C>>(c, y, y, y, RectF{0, 0, 640, 640}, 3);
    EXPECT_EQ(pixelOf(contain->vertices[2], 1000, 1000), (PointF{640, 360}));
    auto* unknown = c.arena().make<BlitYUVFrameCommand<V2T1C>>(c, y, y, y, RectF{0, 0, 640, 640}, 4);
    EXPECT_FALSE(unknown->isEmpty());
    EXPECT_EQ(unknown->bounds, PixelRect::empty());
}

TEST_F(CommandsTest, BlurStepsStayInsideTheirSourceRegion) {
    Canvas& c = makeCanvas(600, 600);
    Layer source(c.arena());
    source.targetWidth = source.targetHeight = 512.0f;
    source.x = 20;
    source.y = 10;
    source.pixelWidth = 100.0f;
    source.pixelHeight = 50.0f;
    auto* step =
        c.arena().make<DrawGaussStepCommand<V2T1C>>(c, 3, source, GaussFilter{}, RectF{0, 0, 10, 10}, false);
    EXPECT_FLOAT_EQ(step->renderTargetBounds[0], 0.0390625f);
    EXPECT_FLOAT_EQ(step->renderTargetBounds[1], 0.01953125f);
    EXPECT_NEAR(step->renderTargetBounds[2], 0.2333984f, 1e-6f);
    EXPECT_NEAR(step->renderTargetBounds[3], 0.1162109f, 1e-6f);
    EXPECT_EQ(step->effectIndex, 3);
    EXPECT_EQ(step->parameters[4], GaussFilter{}.weight[0]);
}

TEST_F(CommandsTest, PerspectiveQuadsTakeTheClipAsScissor) {
    Canvas& c = makeCanvas(100, 100);
    Matrix4 m; // pixels of a 100 x 100 target to clip space
    m.m[0] = 0.02f;
    m.m[5] = -0.02f;
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    m.m[15] = 2.0f; // w = 2 for every corner
    const std::uint16_t uv[4] = {0, 0, 32767, 32767};
    c.setClipRect({10, 10, 60, 70}, false);
    auto* quad = c.arena().make<Draw3DQuad<V4T1L>>(c, m, 5, nullptr, RectF{0, 0, 50, 50}, uv);
    EXPECT_EQ(quad->clip, CommandClip::from({10, 10, 60, 70}));
    EXPECT_FLOAT_EQ(quad->vertices[2].x, 0.0f);
    EXPECT_FLOAT_EQ(quad->vertices[2].y, 0.0f);
    EXPECT_FLOAT_EQ(quad->vertices[2].w, 2.0f);
    EXPECT_EQ(quad->vertices[3].s, 32767);
    EXPECT_EQ(quad->vertices[3].limits[2], 32767);
    c.setClipRect({200, 200, 300, 300}, true);
    EXPECT_TRUE(c.arena().make<Draw3DQuad<V4T1L>>(c, m, 5, nullptr, RectF{0, 0, 50, 50}, uv)->isEmpty());
}

TEST_F(CommandsTest, ACopyLandsAtTheOriginOfTheCurrentTarget) {
    Canvas& c = makeCanvas(200, 100);
    api::ITexture2D* texture = makeTexture(8, 8);
    auto* original =
        c.arena().make<BlitTextureCommand<V2T1C>>(c, texture, RectF{50, 20, 150, 80}, TexCoords{0, 0, 8, 8});
    original->clip = CommandClip::from({60, 0, 200, 100});
    const Layer* layer = c.pushLayer(0, 0, 100, 60);
    CanvasCommand* copy = original->clone(c, c.arena(), RectF{50, 20, 150, 80});
    ASSERT_NE(copy, nullptr);
    const auto* blit = static_cast<BlitTextureCommand<V2T1C>*>(copy);
    EXPECT_EQ(pixelOf(blit->vertices[0], layer->targetWidth, layer->targetHeight),
              (PointF{float(layer->x), float(layer->y)}));
    EXPECT_EQ(pixelOf(blit->vertices[2], layer->targetWidth, layer->targetHeight),
              (PointF{float(layer->x + 100), float(layer->y + 60)}));
    EXPECT_EQ(blit->vertices[2].s, original->vertices[2].s);
    EXPECT_EQ(copy->clip, CommandClip::from({layer->x + 10u, layer->y, layer->x + 100u, layer->y + 60u}));
    EXPECT_EQ(copy->bounds, (PixelRect{layer->x, layer->y, layer->x + 100u, layer->y + 60u}));
    EXPECT_EQ(copy->prev, nullptr);
}

} // namespace
} // namespace F2::renderer::canvastest
