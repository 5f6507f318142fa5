#include "engine/renderer/MVRenderer.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/testing/RendererFixture.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2 {
namespace {

struct Point4 {
    float x, y, z, w;
};

Point4 apply(const renderer::Matrix4& a, float x, float y, float z) {
    const float* m = a.m;
    return {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
            x * m[2] + y * m[6] + z * m[10] + m[14], x * m[3] + y * m[7] + z * m[11] + m[15]};
}

class MVRendererTest : public renderer::testing::RendererFixture {};

TEST_F(MVRendererTest, OneInstanceWithItsProjectionsAndBuffers) {
    MVRenderer* renderer = MVRenderer::instance();
    EXPECT_EQ(MVRenderer::instance(), renderer);
    EXPECT_EQ(renderer->m_screen, MVScreen::instance());
    EXPECT_EQ(renderer->m_lowFpsThreshold, 15);
    EXPECT_EQ(renderer->view().m[14], -1.0f);
    EXPECT_FLOAT_EQ(renderer->projection3d().m[0], 1.0f);
    EXPECT_FLOAT_EQ(renderer->projection3d().m[10], -1.002002f);
    EXPECT_EQ(renderer->projection3d().m[11], -1.0f);
    EXPECT_FLOAT_EQ(renderer->projection3d().m[14], -0.2002002f);
    EXPECT_EQ(renderer->projection3d().m[15], 0.0f);
    ASSERT_NE(renderer->commandBuffer(), nullptr);
    ASSERT_NE(renderer->samplerBuffer(), nullptr);
    EXPECT_EQ(renderer->resolutionBuffer()->getDescription().size, 16u);
    EXPECT_EQ(renderer->matrixBuffer()->getDescription().size, 64u);
    EXPECT_EQ(renderer->getFont("default", 62.0f), renderer->fontManager()->getFont("default", 1.0f));

    // Images come from its atlas manager, which has the pack's aliases for sprite descriptions.
    ASSERT_NE(renderer->atlasManager(), nullptr);
    EXPECT_EQ(renderer::AtlasManager::current(), renderer->atlasManager());
    EXPECT_EQ(renderer->getImage("white"), renderer->atlasManager()->getImage("white"));
    EXPECT_EQ(renderer->atlasManager()->attributeAliases().at("patch10"), "9patch:10 scale:2x");
    EXPECT_EQ(renderer->atlasManager()->attributeAliases().size(), 5u);
}

TEST_F(MVRendererTest, ViewportMapsTheScreenToDeviceCoordinates) {
    MVRenderer* renderer = MVRenderer::instance();
    renderer->setViewport(1280, 720, true);
    const renderer::Matrix4& p = renderer->projection2d();
    const Point4 topLeft = apply(p, 0, 0, 0), bottomRight = apply(p, 1280, 720, 0),
                 centre = apply(p, 640, 360, 2);
    EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.007f);
    renderer->setProjection(100, 100, false);
    EXPECT_FLOAT_EQ(apply(renderer->projection2d(), 0, 0, 0).y, -1.0f);

    for (float bad : {NAN, INFINITY, -5.0f, 4294967296.0f})
        EXPECT_EQ(MVRenderer::canvasSide(bad), 1u);
    EXPECT_EQ(MVRenderer::canvasSide(839.9f), 839u);
}

TEST_F(MVRendererTest, ScreenScaleReachesTheFonts) {
    MVRenderer* renderer = MVRenderer::instance();
    auto font = renderer->getFont("default", 62.0f);
    const float saved = MVScreen::instance()->m_scale;
    MVScreen::instance()->m_scale = 0.5f;
    renderer->setViewport(800, 600, true);
    MVScreen::instance()->m_scale = saved;
    EXPECT_EQ(font->renderScale(), 2.0f);
}

TEST_F(MVRendererTest, ModelViewStack) {
    MVRenderer* renderer = MVRenderer::instance();
    renderer->popMatrix();
    EXPECT_EQ(renderer->modelView().m[12], 0.0f) << "popping an empty stack changes nothing";
    renderer->translate(5, 0, 0);
    renderer->pushMatrix();
    renderer->translate(1, 0, 0);
    EXPECT_EQ(renderer->modelView().m[12], 6.0f);
    renderer->popMatrix();
    EXPECT_EQ(renderer->modelView().m[12], 5.0f);
    EXPECT_EQ(renderer->matrixStackDepth(), 0u);
}

} // namespace
} // namespace F2
