#include "engine/ui/html/Placeholder.h"

#include "engine/ui/html/testing/MediaFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>

namespace F2::html {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class PlaceholderTest : public testing::MediaFixture {};

TEST_F(PlaceholderTest, TheSpinnerTurnsOncePerSecondWhileItsArcSwingsEveryTwoSeconds) {
    struct Case {
        float phase;
        float arc;
        float angle;
    };
    Placeholder placeholder;
    float elapsed = 0.0f;
    for (const Case& c :
         {Case{0.25f, 0.375f, 0.5f * kPi + 0.375f * kPi}, Case{0.5f, 0.55f, kPi + 0.55f * kPi},
          Case{1.0f, 0.9f, 0.9f * kPi}, Case{1.5f, 0.55f, kPi + 0.55f * kPi},
          Case{0.25f, 0.375f, 0.5f * kPi + 0.375f * kPi}}) {
        const float to = c.phase < elapsed ? c.phase + 2.0f : c.phase;
        placeholder.update(to - elapsed, false);
        elapsed = c.phase;
        SCOPED_TRACE(c.phase);
        EXPECT_NEAR(placeholder.phase(), c.phase, 1e-4f);
        EXPECT_NEAR(placeholder.arc(), c.arc, 1e-4f);
        EXPECT_NEAR(placeholder.angle(), c.angle, 1e-4f);
    }
    // Nothing was ready: it never faded.
    placeholder.show(3.0f);
    EXPECT_EQ(placeholder.alpha(), 1.0f);
    placeholder.update(0.2f, false);
    EXPECT_EQ(placeholder.alpha(), 1.0f);
    placeholder.update(0.2f, true);
    EXPECT_NEAR(placeholder.alpha(), 0.6f, 1e-5f);
    placeholder.update(1.0f, true);
    EXPECT_EQ(placeholder.alpha(), 0.0f);
    placeholder.show(-1.0f);
    EXPECT_EQ(placeholder.contentOpacity(), 1.0f);
}

TEST_F(PlaceholderTest, ASizeLargerThanTheBoxShrinksKeepingItsShapeAndASmallerOneIsCentred) {
    struct Case {
        float width;
        float height;
        BlockRect expected;
    };
    const BlockRect box(10.0f, 20.0f, 100.0f, 50.0f);
    for (const Case& c :
         {Case{200.0f, 50.0f, {10.0f, 32.5f, 100.0f, 25.0f}},
          Case{50.0f, 100.0f, {47.5f, 20.0f, 25.0f, 50.0f}}, Case{20.0f, 10.0f, {50.0f, 40.0f, 20.0f, 10.0f}},
          Case{0.0f, 10.0f, {60.0f, 40.0f, 0.0f, 10.0f}}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const BlockRect fitted = fitIntoRect(c.width, c.height, box);
        EXPECT_FLOAT_EQ(fitted.x(), c.expected.x());
        EXPECT_FLOAT_EQ(fitted.y(), c.expected.y());
        EXPECT_FLOAT_EQ(fitted.width(), c.expected.width());
        EXPECT_FLOAT_EQ(fitted.height(), c.expected.height());
    }
}

TEST_F(PlaceholderTest, ItDrawsItsFillImageAndSpinnerAtItsOpacityAndLeavesTheCanvasAsItFoundIt) {
    Placeholder placeholder;
    placeholder.setImage("no-such-image");
    EXPECT_TRUE(errorLogged("No image with name: no-such-image"));
    EXPECT_EQ(placeholder.image(), nullptr);
    placeholder.setImage("icon");
    ASSERT_NE(placeholder.image(), nullptr);
    placeholder.setBackground({10, 20, 30, 255});
    placeholder.setSpinnerEnabled(true);

    renderer::Canvas& c = makeCanvas(200, 200);
    const auto commands = [&] { return renderer::canvastest::listed(c).size(); };
    const BlockRect box(0.0f, 0.0f, 40.0f, 40.0f);
    placeholder.draw(&c, box);
    placeholder.draw(nullptr, box);
    EXPECT_EQ(commands(), 0u);

    placeholder.show(0.5f);
    const renderer::canvas::Transform before = c.currentTransform();
    placeholder.draw(&c, box);
    // The fill, the 64 x 64 image shrunk into the box, and the arc.
    EXPECT_GE(commands(), 3u);
    EXPECT_EQ(c.state().opacity, 1.0f);
    EXPECT_EQ(c.stateDepth(), 1u);
    EXPECT_TRUE(std::equal(std::begin(before.m), std::end(before.m), std::begin(c.currentTransform().m)));
    EXPECT_EQ(c.currentTransform().full, before.full);
}

} // namespace
} // namespace F2::html
