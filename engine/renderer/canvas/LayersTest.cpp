#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/DrawGaussStepCommand.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/IRendererMatrices.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"

#include <gtest/gtest.h>

namespace F2::renderer::canvastest {
namespace {

using namespace canvas;
using Step = commands::DrawGaussStepCommand<V2T1C>;

class LayersTest : public RecordCanvasFixture {
protected:
    // Every blur step of the frame, deepest list first (the order they run in).
    static std::vector<const Step*> steps(const Canvas& c) {
        std::vector<const Step*> out;
        for (std::size_t depth = c.commandLists().size(); depth-- > 0;)
            for (const CanvasCommand* command : listed(c, depth))
                if (auto* step = dynamic_cast<const Step*>(command))
                    out.push_back(step);
        return out;
    }
};

TEST_F(LayersTest, BlurRadiiBecomeHalvingLevelsAndAResidualFilter) {
    struct Case {
        float radius;
        float size;
        std::size_t layers;       // pushed by pushBlur
        std::vector<int> lookups; // of the steps, in the order they run
        float firstLayerWidth;
    };
    const Case cases[] = {
        {5.0f, 40.0f, 3, {3, 3, 5}, 40.0f},              // two full-size layers, then the content layer
        {30.0f, 40.0f, 7, {5, 5, 5, 5, 3, 3, 5}, 10.0f}, // two levels: 40 >> 2
        {30.0f, 3.0f, 7, {5, 5, 5, 5, 3, 3, 5}, 2.0f},   // never below 2 pixels
        {0.0f, 40.0f, 0, {}, 0.0f},                      // the record only
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.radius << " over " << k.size);
        Canvas& c = makeCanvas(100, 100);
        c.pushBlur(k.radius, 0, 0, k.size, k.size);
        EXPECT_EQ(c.layerDepth(), k.layers);
        c.state().brush.setColor(0xFFFFFFFFu);
        c.fillRect({0, 0, 4, 4});
        c.popBlur();
        EXPECT_EQ(c.layerDepth(), 0u);
        std::vector<int> lookups;
        for (const Step* step : steps(c))
            lookups.push_back(step->lookups);
        EXPECT_EQ(lookups, k.lookups);
        if (k.layers == 0)
            continue;
        const Step* last = steps(c).back();
        EXPECT_EQ(last->parameters[4], 1.0f) << "the final step copies";
        EXPECT_EQ(last->parameters[5], 0.0f);
        // The final step reads the first layer pushed: its width shows in the step's source bounds.
        const float targetWidth = static_cast<float>(c.framebufferManager().targetWidth());
        EXPECT_NEAR((last->renderTargetBounds[2] - last->renderTargetBounds[0]) * targetWidth + 0.5f,
                    k.firstLayerWidth, 1e-3f);
    }

    SCOPED_TRACE("the residual filter of radius 5");
    Canvas& c = makeCanvas(100, 100);
    c.pushBlur(5.0f, 0, 0, 40, 40);
    c.popBlur();
    const Step* horizontal = steps(c).at(0);
    const double sigma = std::sqrt(5.0);
    double g[3];
    for (int i = 0; i < 3; ++i)
        g[i] = std::exp(-(i * i) / (2 * sigma * sigma));
    const double sum = g[0] + 2 * g[1] + 2 * g[2];
    EXPECT_NEAR(horizontal->parameters[4], g[0] / sum, 1e-6);
    EXPECT_NEAR(horizontal->parameters[5], (g[1] + g[2]) / sum, 1e-6);
    EXPECT_NEAR(horizontal->parameters[1], (g[1] + 2 * g[2]) / (g[1] + g[2]), 1e-6);
}

TEST_F(LayersTest, BlurredLayersGrowByAnEvenMargin) {
    Canvas& c = makeCanvas(100, 100);
    const Layer* layer = c.beginBlurredLayer(3.0f, 10, 10, 10, 10, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->pixelWidth, 18.0f);
    EXPECT_EQ(layer->pixelHeight, 18.0f);
    EXPECT_EQ(c.endBlurredLayer(), layer);
    EXPECT_EQ(c.layerDepth(), 0u);
    EXPECT_EQ(c.blurredBounds(3.0f, 10, 10, 10, 10, {2.0f, 1.0f}), (RectF{8, 6, 22, 24}));
}

TEST_F(LayersTest, ALayerThatGotNothingIsNotDrawn) {
    Canvas& c = makeCanvas(100, 100);
    Layer* layer = c.pushLayer(0, 0, 10, 10);
    layer->commands.clear(); // not even its clearing fill
    c.popLayer();
    EXPECT_TRUE(layer->empty);
    c.drawLayer(layer, {0, 0, 10, 10});
    EXPECT_TRUE(listed(c).empty());
}

TEST_F(LayersTest, CachedLayersKeepTheirPixelsAcrossFramesUntilTheirTargetGoes) {
    Canvas& c = makeCanvas(100, 100);
    Layer* cached = c.pushCachedLayer(0, 0, 30, 20);
    ASSERT_NE(cached, nullptr);
    c.state().brush.setColor(0xFF0000FFu);
    c.fillRect({0, 0, 30, 20});
    c.popLayer();
    for (const CanvasCommand* command : listed(c, 1))
        EXPECT_TRUE(command->flags & kCommandKeepTarget) << "its target is not cleared";
    c.beginFrame();
    c.drawLayer(cached, {0, 0, 30, 20});
    EXPECT_EQ(listed(c).size(), 1u) << "drawn again in a later frame";

    c.beginFrame();
    c.resize(3000, 100); // larger targets: the pool releases everything
    EXPECT_EQ(cached->targetIndex, 255);
    c.drawLayer(cached, {0, 0, 30, 20});
    EXPECT_TRUE(listed(c).empty());
    c.releaseCachedLayer(cached);
}

class RecordingMatrices final : public IRendererMatrices {
public:
    void pushMatrix() override { calls.push_back("push"); }
    void popMatrix() override { calls.push_back("pop"); }
    void loadIdentity() override { calls.push_back("identity"); }
    void setProjection(float w, float h, bool) override {
        calls.push_back("projection " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
    std::vector<std::string> calls;
};

TEST_F(LayersTest, LayersSaveAndRestoreTheRendererMatrices) {
    Canvas& c = makeCanvas(100, 80, 2.0f);
    RecordingMatrices matrices;
    c.setRendererMatrices(&matrices);
    c.pushLayer(0, 0, 10, 5);
    c.pushLayer(0, 0, 4, 4, true);
    c.popLayer();
    c.popLayer();
    EXPECT_EQ(matrices.calls,
              (std::vector<std::string>{"push", "projection 20x10", "identity", "push", "projection 4x4",
                                        "identity", "projection 20x10", "pop", "projection 100x80", "pop"}));
    c.setRendererMatrices(nullptr);
}

} // namespace
} // namespace F2::renderer::canvastest
