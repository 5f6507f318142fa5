#include "engine/ui/animation/TransitionTimer.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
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
        {"alpha 99999999999ms", {}, 0, 0},
        {"", {}, 0, 0},
        {",", {}, 0, 0},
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
                                                                                    {".5s", -1},
                                                                                    {"1.5ms", 1},
                                                                                    {"2sx", -1}})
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

class TransitionTest : public test::ElementFixture {
protected:
    void frame(std::int64_t ms) {
        env.advance(ms);
        element->advanceAnimations();
    }
    UIElement* element = nullptr;
};

TEST_F(TransitionTest, ANewTargetWhileRunningStartsFromWhereTheValueIs) {
    element = add(root, 0, 0, 10, 10);
    element->setTransitions("x 100ms");
    element->setX(0.0f);
    element->setX(100.0f);
    frame(50);
    EXPECT_FLOAT_EQ(element->x(), 50.0f);
    element->setX(200.0f);
    frame(50);
    EXPECT_FLOAT_EQ(element->x(), 125.0f) << "from 50 to 200 over a full run";
    frame(50);
    EXPECT_FLOAT_EQ(element->x(), 200.0f);
}

} // namespace
} // namespace F2
