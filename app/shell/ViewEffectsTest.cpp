#include "app/shell/ViewEffects.h"

#include "engine/core/AppCoreCommon.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

constexpr float kNotAnimated = 1.0f; // no delay reaches it: a child left alone

// A 100 px high container of 20 px rows, driven frame by frame.
class ViewEffectsTest : public test::ElementFixture {
protected:
    void TearDown() override {
        AppCoreCommon::setAnimationsEnabled(true);
        ElementFixture::TearDown();
    }
    std::vector<UIElement*> rows(int count, float scrollY = 0.0f) {
        container = add(root, 0, 0, 200, 100, "container");
        std::vector<UIElement*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(add(container, 0, 20.0f * i, 200, 20));
        container->setScrollOffset(0.0f, scrollY);
        return made;
    }
    // The angle a child flipped in with the delay has at the time (ms after the start).
    static float angleAt(float delay, float ms) {
        if (ms <= delay)
            return -90.0f;
        return -90.0f + 90.0f * easeOutBack(std::min((ms - delay) / 450.0f, 1.0f));
    }

    UIElement* container = nullptr;
};

// Children in the visible part turn in one after another, the step depending on how many there are;
// children above or below it neither turn nor take a step.
TEST_F(ViewEffectsTest, VisibleChildrenFlipInStaggeredAndHiddenOnesAreSkipped) {
    struct Case {
        const char* name;
        int count;
        float scrollY;
        std::vector<float> delays; // per child; kNotAnimated where skipped
    };
    const float n = kNotAnimated;
    const Case cases[] = {
        {"six, 30 ms apart", 6, 0.0f, {0, 30, 60, 90, 120, 150}},
        {"ten, 20 ms apart; those below are skipped", 10, 0.0f, {0, 20, 40, 60, 80, 100, n, n, n, n}},
        {"scrolled: those above are skipped too", 10, -60.0f, {n, n, 0, 20, 40, 60, 80, 100, 120, n}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UIElement*> children = rows(c.count, c.scrollY);
        animateChildrenFlipIn(container, 0.0, false);
        float now = 0.0f;
        for (float ms : {0.0f, 48.0f, 96.0f, 400.0f, 1000.0f}) {
            frame(static_cast<std::int64_t>(ms - now));
            now = ms;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const float expected = c.delays[i] == n ? 0.0f : angleAt(c.delays[i], ms);
                EXPECT_NEAR(children[i]->angle(), expected, 0.5f) << "child " << i << " at " << ms << " ms";
            }
        }
        delete container;
    }
}

// The start delay shifts every child, and onlyFitting leaves out children taller than the container.
TEST_F(ViewEffectsTest, StartDelayAndOnlyFitting) {
    std::vector<UIElement*> children = rows(3);
    children[1]->setSize(200, 150);
    animateChildrenFlipIn(container, 100.0, true);
    EXPECT_FLOAT_EQ(children[1]->angle(), 0.0f);
    frame(130);
    EXPECT_NEAR(children[0]->angle(), angleAt(100, 130), 0.5f);
    EXPECT_NEAR(children[2]->angle(), -90.0f, 0.5f) << "second in line: 30 ms later";
}

TEST_F(ViewEffectsTest, NothingMovesWithAnimationsOff) {
    std::vector<UIElement*> children = rows(6);
    AppCoreCommon::setAnimationsEnabled(false);
    animateChildrenFlipIn(container, 0.0, false);
    flipIn(children[0], 0.0);
    for (UIElement* child : children)
        EXPECT_FLOAT_EQ(child->angle(), 0.0f);
}

} // namespace
} // namespace F2
