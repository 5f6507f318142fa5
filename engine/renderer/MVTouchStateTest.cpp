#include "engine/renderer/MVTouchState.h"

#include "engine/renderer/MVScreen.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

class MVTouchStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedScale = MVScreen::instance()->m_scale;
        MVScreen::instance()->m_scale = 1.0f;
        m_touch.setClock([this] { return m_now; });
    }
    void TearDown() override { MVScreen::instance()->m_scale = m_savedScale; }

    MVTouchState m_touch;
    std::int64_t m_now = 5000;
    float m_savedScale = 1.0f;
};

TEST_F(MVTouchStateTest, PositionsAreScaledToLogicalUnits) {
    MVScreen::instance()->m_scale = 1.3125f;
    EXPECT_TRUE(m_touch.processTouch(100, 200, MVTouchState::Move, 0));
    EXPECT_FLOAT_EQ(m_touch.m_touches[0].x, 131.25f);
    EXPECT_FLOAT_EQ(m_touch.m_touches[0].y, 262.5f);
    EXPECT_EQ(m_touch.m_touches[0].eventCount, 1);
    EXPECT_FALSE(m_touch.m_touches[0].pressed) << "moves are accepted unpressed";
}

TEST_F(MVTouchStateTest, RejectedEventsOnlyStampTheSlot) {
    m_now = 7000;
    EXPECT_FALSE(m_touch.processTouch(1, 1, MVTouchState::Release, 2));
    EXPECT_EQ(m_touch.m_touches[2].lastEventTime, 7000);
    EXPECT_EQ(m_touch.m_touches[2].eventCount, 0);
    EXPECT_EQ(m_touch.m_touches[2].x, 0.0f);
    EXPECT_FALSE(m_touch.processTouch(1, 1, MVTouchState::Press, 10));

    ASSERT_TRUE(m_touch.processTouch(1, 1, MVTouchState::Press, 2));
    EXPECT_FALSE(m_touch.processTouch(1, 1, MVTouchState::Press, 2));
    EXPECT_EQ(m_touch.m_activeTouches, 1);
    EXPECT_TRUE(m_touch.processTouch(1, 1, MVTouchState::Release, 2));
    EXPECT_EQ(m_touch.m_activeTouches, 0);
}

TEST_F(MVTouchStateTest, LongPressAndMovedAreStrictlyPastTheirThresholds) {
    const struct {
        std::int64_t held;
        float releaseX, releaseY;
        bool longPress, moved;
    } cases[] = {
        {1001, 10.0f, 10.0f, true, false},
        {1000, 10.0f, 10.0f, false, false},
        {10, 10.6f, 10.5f, false, true}, // 1.1 > 1.0
        {10, 10.5f, 10.5f, false, false},
    };
    for (const auto& c : cases) {
        MVTouchState touch;
        std::int64_t now = 100;
        touch.setClock([&now] { return now; });
        ASSERT_TRUE(touch.processTouch(10, 10, MVTouchState::Press, 0));
        now += c.held;
        ASSERT_TRUE(touch.processTouch(c.releaseX, c.releaseY, MVTouchState::Release, 0));
        const TouchPoint& slot = touch.m_touches[0];
        EXPECT_EQ(slot.longPress, c.longPress) << c.held;
        EXPECT_EQ(slot.moved, c.moved) << c.releaseX;
        EXPECT_EQ(slot.pressTime, 100);
        EXPECT_EQ(slot.releaseTime, 100 + c.held);
        EXPECT_FALSE(slot.pressed);
    }
}

TEST_F(MVTouchStateTest, ListenersHearOnlyThePrimaryPointer) {
    std::vector<std::string> heard;
    EXPECT_EQ(m_touch.addDownListener([&](float x, float y) { heard.push_back("down"); }), 1);
    EXPECT_EQ(
        m_touch.addMoveListener([&](float x, float y) { heard.push_back("move " + std::to_string(int(x))); }),
        2);
    const std::int32_t up = m_touch.addUpListener([&](float, float) { heard.push_back("up"); });
    EXPECT_EQ(up, 3);

    m_touch.processTouch(5, 5, MVTouchState::Press, 3);
    m_touch.processTouch(6, 5, MVTouchState::Move, 3);
    m_touch.processTouch(6, 5, MVTouchState::Release, 3);
    EXPECT_TRUE(heard.empty()) << "slot 3 updates but calls nobody";
    EXPECT_EQ(m_touch.m_touches[3].eventCount, 3);

    m_touch.processTouch(5, 5, MVTouchState::Press, 0);
    m_touch.processTouch(8, 5, MVTouchState::Move, 0);
    m_touch.processTouch(8, 5, MVTouchState::Release, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move 8", "up"}));

    EXPECT_EQ(m_touch.removeUpListener(up), 1);
    EXPECT_EQ(m_touch.removeUpListener(up), 0);
    EXPECT_EQ(m_touch.removeDownListener(2), 0) << "id 2 is a move listener";
    EXPECT_EQ(m_touch.addUpListener([](float, float) {}), 4);
}

} // namespace
} // namespace F2
