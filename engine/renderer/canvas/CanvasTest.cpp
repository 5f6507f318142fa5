#include "engine/renderer/canvas/Canvas.h"

#include "engine/renderer/canvas/BatchRenderer.h"
#include "engine/renderer/canvas/CanvasCommand.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"
#include "engine/renderer/canvas/testing/RecordingBuilder.h"
#include "engine/renderer/images/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace F2::renderer::canvastest {
namespace {

using canvas::PixelRect;
using canvas::PointF;
using canvas::RectF;

class CanvasTest : public RecordCanvasFixture {};

TEST_F(CanvasTest, StartsWithOneOfEachStateAndItsPixelSize) {
    Canvas& c = makeCanvas(100, 50, 1.5f);
    // The record engine has no resource pack: the canvas says so and goes on without passes.
    EXPECT_TRUE(m_sink->contains(
        spdlog::level::err,
        "Failed to create canvas effects, canvas will fail horribly and the app will crash"));
    EXPECT_TRUE(c.passTable().empty());
    EXPECT_EQ(c.findPass("canvas_effects.lua", "multiplicative"), 0);
    EXPECT_EQ(c.pixelWidth(), 150u);
    EXPECT_EQ(c.pixelHeight(), 75u);
    EXPECT_EQ(c.clipRect(), (PixelRect{0, 0, 150, 75}));
    EXPECT_EQ(c.state().pen.style, canvas::Pen::NoStroke);
    EXPECT_EQ(c.state().pen.joinStyle, canvas::Pen::BevelJoin);
    EXPECT_EQ(c.state().pen.miterLimit, 10.0f);
    EXPECT_EQ(c.state().brush.kind, canvas::Brush::Solid);
    EXPECT_EQ(c.state().brush.color(), 0xFFFFFFFFu);
    EXPECT_EQ(c.minLineWidth, 1.5f);
    EXPECT_EQ(c.toPixels({10.0f, 4.0f}), (PointF{15.0f, 6.0f}));
    // The bottom entry of every stack stays.
    c.popState();
    c.popTransform();
    c.popClip();
    EXPECT_EQ(c.stateDepth(), 1u);
    EXPECT_EQ(c.clipRect(), (PixelRect{0, 0, 150, 75}));

    c.pushState();
    c.state().pen.dashPattern = {2.0f, 1.0f};
    c.state().opacity = 0.5f;
    c.popState();
    EXPECT_TRUE(c.state().pen.dashPattern.empty());
    EXPECT_EQ(c.state().opacity, 1.0f);
}

TEST_F(CanvasTest, ResizingAndRescalingStartAFreshFrameOfTheNewSize) {
    Canvas& c = makeCanvas(100, 50);
    c.pushClip();
    c.setClipRect({10, 10, 20, 20}, false);
    c.fillRect({0, 0, 10, 10});
    c.resize(300, 200);
    EXPECT_EQ(c.pixelWidth(), 300u);
    EXPECT_EQ(c.clipRect(), (PixelRect{0, 0, 300, 200})) << "the top clip is the whole target again";
    EXPECT_TRUE(c.commandLists().empty());
    c.setScale(1.5f);
    EXPECT_EQ(c.pixelWidth(), 450u);
    EXPECT_EQ(c.pixelHeight(), 300u);
    EXPECT_EQ(c.logicalSize(), std::make_pair(300.0f, 200.0f));
    EXPECT_EQ(c.framebufferManager().targetWidth(), 512u);
    c.popClip();
}

TEST_F(CanvasTest, TransformsTranslateAndRotateClockwiseOnScreen) {
    Canvas& c = makeCanvas(100, 100);
    c.pushTransform();
    c.currentTransform().m[2] = 2.0f; // sx
    c.translate(5.0f, 1.0f);
    EXPECT_EQ(c.currentTransform().map({1.0f, 1.0f}), (PointF{12.0f, 2.0f}));
    c.currentTransform().rotate(std::numbers::pi_v<float> / 2);
    const PointF p = c.currentTransform().map({1.0f, 0.0f});
    EXPECT_NEAR(p.x, 10.0f, 1e-5f); // the x axis turned onto y, translation kept
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    c.popTransform();
    EXPECT_EQ(c.currentTransform().map({1.0f, 1.0f}), (PointF{1.0f, 1.0f}));
}

TEST_F(CanvasTest, ClipRectanglesRoundOutwardClampAndIntersect) {
    struct Case {
        const char* name;
        float scale;
        RectF first;
        RectF second; // empty: not set
        bool intersect;
        PixelRect expected;
    };
    const Case cases[] = {
        {"left of and above the target", 1.0f, {-10, -5, 20, 30}, {}, false, {0, 0, 20, 30}},
        {"fractions round outward", 1.0f, {1.5f, 2.5f, 10.2f, 11.7f}, {}, false, {1, 2, 11, 12}},
        {"scaled", 2.0f, {1, 2, 3, 4}, {}, false, {2, 4, 6, 8}},
        {"corners in any order", 1.0f, {20, 30, 10, 5}, {}, false, {10, 5, 20, 30}},
        {"nested", 1.0f, {0, 0, 50, 50}, {25, 10, 90, 40}, true, {25, 10, 50, 40}},
        {"disjoint", 1.0f, {0, 0, 10, 10}, {20, 20, 30, 30}, true, PixelRect::empty()},
        {"replaced", 1.0f, {0, 0, 10, 10}, {20, 20, 30, 30}, false, {20, 20, 30, 30}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas& c = makeCanvas(100, 100, k.scale);
        c.pushClip();
        c.setClipRect(k.first, true);
        if (!k.second.isEmpty())
            c.setClipRect(k.second, k.intersect);
        EXPECT_EQ(c.clipRect(), k.expected);
        c.popClip();
        EXPECT_EQ(c.clipRect(), (PixelRect{0, 0, c.pixelWidth(), c.pixelHeight()}));
    }
}

TEST_F(CanvasTest, LayersKeepFloatClipsInTheirTargetsPixels) {
    Canvas& c = makeCanvas(200, 100);
    canvas::Layer* layer = c.pushLayer(30.0f, 20.0f, 40.0f, 30.0f);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->targetIndex, 255);
    // Logical (30, 20) lands on the region's origin.
    EXPECT_EQ(c.toPixels({30.0f, 20.0f}), (PointF{float(layer->x), float(layer->y)}));
    EXPECT_EQ(c.clipRectF(),
              (RectF{float(layer->x), float(layer->y), float(layer->x + 40), float(layer->y + 30)}));
    c.setClipRect({35.0f, 25.0f, 100.0f, 100.0f}, true);
    EXPECT_EQ(c.clipRectF(),
              (RectF{float(layer->x + 5), float(layer->y + 5), float(layer->x + 40), float(layer->y + 30)}));
    c.setClipRect({500.0f, 500.0f, 600.0f, 600.0f}, true);
    EXPECT_TRUE(c.clipRectF().isEmpty());
    EXPECT_TRUE(c.clipRect().isEmpty());
    EXPECT_EQ(c.popLayer(), layer);
    EXPECT_EQ(c.clipRect(), (PixelRect{0, 0, 200, 100}));
    EXPECT_EQ(c.popLayer(), nullptr);
}

// Sprites of one texture and a fill: where each lands in the screen's list.
TEST_F(CanvasTest, ACommandMovesBackToItsBatchOnlyPastCommandsItDoesNotOverlap) {
    Sprite sprite;
    sprite.texture = makeTexture(16, 16);
    sprite.width = sprite.height = 16;
    sprite.uRight = sprite.vBottom = 32767;
    struct Case {
        const char* name;
        RectF second;           // the second sprite
        std::vector<int> order; // 0 first sprite, 1 fill, 2 second sprite
    };
    const Case cases[] = {
        {"overlaps nothing: joins the first sprite", {80, 80, 90, 90}, {0, 2, 1}},
        {"overlaps the fill: stays after it", {35, 35, 45, 45}, {0, 1, 2}},
        {"overlaps the first sprite only: right after it", {5, 5, 15, 15}, {0, 2, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas& c = makeCanvas(100, 100);
        c.drawSprite(sprite, {0, 0, 10, 10});
        c.state().brush.setColor(0xFF0000FF);
        c.fillRect({30, 30, 40, 40});
        c.drawSprite(sprite, k.second);
        const auto list = listed(c);
        ASSERT_EQ(list.size(), 3u);
        std::vector<int> order;
        for (canvas::CanvasCommand* command : list)
            order.push_back(command->texture0 == nullptr ? 1 : command->bounds.left == 0 ? 0 : 2);
        EXPECT_EQ(order, k.order);
    }
}

// A command whose state and bounds are all placement reads.
class Placed final : public canvas::CanvasCommand {
public:
    explicit Placed(int id)
        : id(id) {}
    void execute(canvas::BatchRenderer&) override {}
    canvas::CanvasCommand* clone(Canvas&, canvas::Arena&, const RectF&) const override { return nullptr; }
    int id;
};

// Placement as a walk back from the tail that moves to every compatible command and stops at the first one
// that overlaps, with the textures a command lacks taken from where it lands.
void placeByWalking(const Canvas& canvas, canvas::CommandsList& list, canvas::CanvasCommand* command) {
    canvas::CanvasCommand* after = nullptr;
    if (!list.empty()) {
        after = list.tail;
        for (canvas::CanvasCommand* x = list.tail; x; x = x->prev) {
            if (x->sameBatchKey(*command) && Canvas::isBatchCompatible(*x, *command))
                after = x;
            if (canvas::overlaps(x->bounds, command->bounds))
                break;
        }
    }
    list.insertAfter(after, command);
    canvas.bindDefaultTextures(*command, after);
}

TEST_F(CanvasTest, PlacementMatchesTheWalkBackFromTheTail) {
    api::IImage* textures[] = {nullptr, makeTexture(4, 4), makeTexture(4, 4)};
    struct Mix {
        const char* name;
        int commands;
        int keys;       // distinct passes
        int maxSize;    // of a rectangle's side
        bool oddBounds; // empty, inverted, huge and off-grid rectangles now and then
    };
    const Mix mixes[] = {
        {"mixed", 800, 3, 300, true},
        {"one batch, nothing overlapping: each joins the head", 3000, 1, 8, false},
        {"many passes, much overlapping", 800, 6, 900, false},
    };
    std::mt19937 random(20261217);
    auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        Canvas& c = makeCanvas(1800, 1100);
        canvas::CommandsList walked;
        std::vector<std::unique_ptr<Placed>> copies;
        for (int i = 0; i < mix.commands; ++i) {
            auto* placed = c.arena().make<Placed>(i);
            placed->effectIndex = static_cast<std::uint8_t>(below(static_cast<std::uint32_t>(mix.keys)));
            if (below(8) == 0)
                placed->clip = canvas::CommandClip::from({0, 0, 500, 500});
            placed->texture0 = textures[below(3)];
            placed->texture1 = below(4) == 0 ? textures[below(3)] : nullptr;
            placed->flags = (below(2) ? canvas::kTexture0Usage : 0u) | (below(4) == 0 ? 0x100u : 0u) |
                            (below(6) == 0 ? canvas::kTexture1Usage : 0u) |
                            (below(8) == 0 ? canvas::kCommandKeepTarget : 0u);
            if (mix.maxSize <= 8) {
                const std::uint32_t x = static_cast<std::uint32_t>(i % 150) * 12;
                const std::uint32_t y = static_cast<std::uint32_t>(i / 150) * 12;
                placed->bounds = {x, y, x + 8, y + 8};
            } else {
                const std::uint32_t x = below(1800), y = below(1100);
                const auto size = static_cast<std::uint32_t>(mix.maxSize);
                placed->bounds = {x, y, x + below(size), y + below(size)};
            }
            if (mix.oddBounds) {
                switch (below(40)) {
                case 0:
                    placed->bounds = PixelRect::empty();
                    break;
                case 1:
                    placed->bounds = {700, 600, 500, 400};
                    break;
                case 2:
                    placed->bounds = {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
                    break;
                case 3:
                    placed->bounds = {5000, 4500, 5100, 4600};
                    break;
                case 4:
                    placed->bounds = {0, 0, 1800, 1100};
                    break;
                default:
                    break;
                }
            }
            copies.push_back(std::make_unique<Placed>(*placed));
            c.insertCommand(0, placed);
            placeByWalking(c, walked, copies.back().get());
        }
        std::vector<canvas::CanvasCommand*> indexed = listed(c);
        std::vector<int> indexedOrder, walkedOrder;
        for (canvas::CanvasCommand* x : indexed)
            indexedOrder.push_back(static_cast<Placed*>(x)->id);
        for (canvas::CanvasCommand* x = walked.head; x; x = x->next)
            walkedOrder.push_back(static_cast<Placed*>(x)->id);
        ASSERT_EQ(indexedOrder, walkedOrder);
        for (canvas::CanvasCommand* x : indexed) {
            const Placed& copy = *copies[static_cast<std::size_t>(static_cast<Placed*>(x)->id)];
            EXPECT_TRUE(x->sameBatchState(copy)) << "command " << copy.id;
        }
    }
}

TEST_F(CanvasTest, ASpriteWithoutTextureBorrowsItsNeighboursOrTheDefault) {
    api::ITexture2D* atlas = makeTexture(64, 64);
    Sprite loaded;
    loaded.texture = atlas;
    loaded.width = loaded.height = 8;
    loaded.flags = Sprite::SolidWhite | 0x80;
    Sprite waiting = loaded;
    waiting.texture = nullptr;
    Canvas& c = makeCanvas(100, 100);
    c.drawSprite(loaded, {0, 0, 10, 10});
    c.drawSprite(waiting, {20, 0, 30, 10});
    auto list = listed(c);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->texture0, atlas);
    EXPECT_TRUE(list[1]->sameBatchState(*list[0]));

    c.beginFrame();
    c.drawSprite(waiting, {20, 0, 30, 10});
    list = listed(c);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->texture0, defaultTexture);
    EXPECT_EQ(list[0]->flags & canvas::kTexture0Usage, canvas::kTexture0Usage);
}

TEST_F(CanvasTest, DeeperLayersExecuteFirst) {
    Canvas& c = makeCanvas(64, 64);
    c.state().brush.setColor(0xFF00FF00);
    const auto layers = nestedLayers(c, 2);
    const canvas::Layer* outer = layers[0];
    const canvas::Layer* inner = layers[1];
    ASSERT_EQ(c.commandLists().size(), 3u);
    EXPECT_EQ(inner->targetIndex, 1);
    EXPECT_EQ(outer->targetIndex, 0);
    for (const auto* command : listed(c, 2))
        EXPECT_EQ(command->targetIndex, 1);

    RecordingBuilder builder;
    builder.name(c.framebufferManager().framebufferAt(0), "outer");
    builder.name(c.framebufferManager().framebufferAt(1), "inner");
    FixedFramebuffer screen(64, 64);
    builder.name(&screen, "screen");
    c.render(&builder, &screen);
    EXPECT_EQ(builder.only("framebuffer"),
              (std::vector<std::string>{"framebuffer inner", "framebuffer outer", "framebuffer screen"}));
}

TEST_F(CanvasTest, EmptyCommandsAreDroppedAndBeginFrameForgetsTheLastFrame) {
    Canvas& c = makeCanvas(100, 100);
    c.fillRect({200, 200, 300, 300}); // outside the clip
    EXPECT_TRUE(c.commandLists().empty());
    c.fillRect({0, 0, 10, 10});
    ASSERT_EQ(listed(c).size(), 1u);
    c.beginFrame();
    EXPECT_TRUE(c.commandLists().empty());
}

} // namespace
} // namespace F2::renderer::canvastest
