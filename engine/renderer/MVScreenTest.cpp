#include "engine/renderer/MVScreen.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(MVScreenTest, FitKeepsTheReferenceSizeAndTheLimit) {
    const struct {
        std::uint32_t w, h;
        float uiScale, dpiFactor;
        float scale;
        std::uint32_t targetW, targetH;
    } cases[] = {
        {1920, 1080, 1.0f, 1.0f, 1.0f, 1920, 1080},
        {1280, 720, 1.0f, 1.0f, 1.0f, 1280, 720},
        {640, 480, 1.0f, 1.0f, 1.3125f, 840, 630},   // 1.334375 before rounding to sixteenths
        {12000, 100, 1.0f, 1.0f, 0.8125f, 9750, 81}, // the 10000-unit limit wins over the reference
        {3000, 2000, 1.0f, 96.0f / 144.0f, 0.6875f, 2062, 1375},
        {1920, 1080, 1.5f, 1.0f, 1.5f, 2880, 1620},
    };
    for (const auto& c : cases) {
        MVScreen screen;
        screen.m_uiScale = c.uiScale;
        screen.m_dpiFactor = c.dpiFactor;
        screen.setSize(c.w, c.h, 0, true);
        EXPECT_FLOAT_EQ(screen.m_scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(screen.m_fittedScale, screen.m_scale);
        EXPECT_EQ(screen.m_targetWidth, c.targetW) << c.w << "x" << c.h;
        EXPECT_EQ(screen.m_targetHeight, c.targetH) << c.w << "x" << c.h;
        EXPECT_EQ(screen.width(), static_cast<float>(c.targetW));
        EXPECT_FALSE(screen.m_portrait);
    }
}

TEST(MVScreenTest, WithoutFitTheScaleIsOnlyRounded) {
    MVScreen screen;
    screen.m_uiScale = 1.03f;
    screen.setSize(640, 480, 0, false);
    EXPECT_EQ(screen.m_scale, 1.0f) << "roundf(16.48) = 16";
    EXPECT_EQ(screen.m_fittedScale, 1.0f) << "left unchanged";
    EXPECT_EQ(screen.m_targetWidth, 640u);
}

TEST(MVScreenTest, RotationSwapsTheSidesAndPreviewStoresNothing) {
    MVScreen screen;
    screen.setSize(1080, 1920, 1, true);
    EXPECT_EQ(screen.width(), static_cast<float>(screen.m_targetHeight));
    EXPECT_EQ(screen.physicalWidth(), 1920u);
    EXPECT_EQ(screen.physicalHeight(), 1080u);

    screen.setSize(1920, 1080, 0, true);
    EXPECT_FLOAT_EQ(screen.computeScale(2.0f), 2.0f);
    EXPECT_EQ(screen.m_scale, 1.0f);
    EXPECT_EQ(screen.m_uiScale, 1.0f);

    screen.invalidate();
    EXPECT_EQ(screen.m_physicalWidth, 0u);
}

TEST(MVScreenTest, PortraitReferenceOnlyOnUprightHandhelds) {
    MVScreen screen;
    screen.setOrientationQuery([] { return true; });
    screen.updateHandheld();
    EXPECT_FALSE(screen.m_handheld) << "the desktop";
    screen.setSize(600, 1000, 0, true);
    EXPECT_FALSE(screen.m_portrait);
    EXPECT_FLOAT_EQ(screen.m_scale, 1.4375f) << "854/600 = 1.42, rounded to 23/16";

    screen.updateHandheld(6, 8);
    ASSERT_TRUE(screen.m_handheld);
    screen.setSize(600, 1000, 0, true);
    EXPECT_TRUE(screen.m_portrait);
    EXPECT_FLOAT_EQ(screen.m_scale, 1.0f) << "max(612/600, 854/1000) = 1.02, rounded to 16/16";
}

} // namespace
} // namespace F2
