#include "engine/ui/animation/TransitionTimer.h"

#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

TEST(TransitionTimer, TextsGiveTheirValidItemsInOrder) {
    struct Case {
        std::string text;
        std::vector<std::int32_t> properties;
        std::int64_t firstDuration;
        std::int64_t firstDelay;
    };
    const Case cases[] = {
        {"alpha 20ms", {5}, 20, 0},
        {"alpha 20ms, angle 50ms", {5, 14}, 20, 0},
        {"  alpha   20ms", {5}, 20, 0},
        {"color 100ms ease-in 50ms", {6}, 100, 50},
        {"alpha 20ms bogus", {}, 0, 0},
        {"alpha 20", {}, 0, 0},
        {"alpha 0ms", {}, 0, 0},
        {"alpha 20ms ease 5", {}, 0, 0},
        {"alpha 0.5s", {}, 0, 0},
        {"scale 2s, nothing 5ms, all 1.5s", {13, 16}, 2000, 0},
        {"", {}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto specs = parseTransitionSpecs(c.text);
        std::vector<std::int32_t> properties;
        for (const auto& spec : specs)
            properties.push_back(spec.property);
        EXPECT_EQ(properties, c.properties) << c.text;
        if (!specs.empty()) {
            EXPECT_EQ(specs.front().duration, c.firstDuration) << c.text;
            EXPECT_EQ(specs.front().delay, c.firstDelay) << c.text;
        }
    }
    for (const auto& [text, ms] : std::vector<std::pair<std::string, std::int64_t>>{{"200ms", 200},
                                                                                    {"2s", 2000},
                                                                                    {"1.5s", 1000},
                                                                                    {"20msx", 20},
                                                                                    {"ms", -1},
                                                                                    {"s2", -1},
                                                                                    {"", -1},
                                                                                    {".5s", -1}})
        EXPECT_EQ(parseTransitionDuration(text), ms) << text;
}

TEST(TransitionTimer, RunsScaleWithTheTransitionSpeed) {
    test::TestUIEnvironment clock;
    TransitionTimer timer;
    timer.setDuration(300);
    setTransitionSpeed(2.0f);
    EXPECT_TRUE(timer.markFirstUse());
    EXPECT_FALSE(timer.markFirstUse());
    timer.start();
    clock.advance(75);
    EXPECT_FLOAT_EQ(timer.progress(), 0.5f) << "300 ms at double speed take 150 ms";
    clock.advance(80);
    EXPECT_EQ(timer.progress(), 1.0f);
    EXPECT_FALSE(timer.running());

    setTransitionSpeed(-1.0f);
    timer.start();
    EXPECT_FALSE(timer.running()) << "negative speed: instant";
    setTransitionSpeed(0.0f);
    EXPECT_FALSE(timer.running());
    setTransitionSpeed(1.0f);
}

} // namespace
} // namespace F2
