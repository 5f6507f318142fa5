#include "engine/ui/animation/AnimationGroups.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace F2 {
namespace {

using ::testing::ElementsAre;

class AnimationGroupsTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        element = add(root, 0, 0, 100, 100, "element");
    }
    // An opacity run that logs its completions as "name done".
    OpacityAnimation fade(const char* name, float ms = 100.0f) {
        OpacityAnimation a(ms, 0.0f, 1.0f);
        a.onFinish = [this, name] { log.push_back(std::string(name) + " done"); };
        return a;
    }
    bool tick(IAnimation& animation, std::int64_t ms) {
        env.advance(ms);
        return animation.update();
    }
    void frame(std::int64_t ms) {
        env.advance(ms);
        element->advanceAnimations();
    }

    UIElement* element = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimationGroupsTest, AParallelGroupRepeatsItsChildrenAndFinishesOnce) {
    ParallelAnimationGroup group;
    group.repeatCount = 1;
    int updates = 0;
    group.onUpdate = [&] { ++updates; };
    group.onFinish = [&] { log.push_back("group done"); };
    group.add(fade("a", 100)).add(fade("b", 50));
    auto built = group.build();
    built->start(element);
    EXPECT_FALSE(tick(*built, 60));
    EXPECT_FALSE(tick(*built, 40)) << "both ran once: the second run starts";
    EXPECT_TRUE(tick(*built, 100));
    EXPECT_THAT(log, ElementsAre("b done", "a done", "a done", "b done", "group done"));
    EXPECT_EQ(updates, 3);
}

TEST_F(AnimationGroupsTest, ASequentialGroupStartsTheNextChildWhenOneCompletes) {
    SequentialAnimationGroup chain;
    chain.add(fade("first")).add(ResizeAnimation(100.0f, 300.0f, 100.0f));
    auto built = chain.build();
    built->start(element);
    EXPECT_FALSE(tick(*built, 100));
    EXPECT_THAT(log, ElementsAre("first done"));
    EXPECT_FLOAT_EQ(element->width(), 100.0f) << "started, but its first step comes with the next update";
    EXPECT_FALSE(tick(*built, 50));
    EXPECT_FLOAT_EQ(element->width(), 200.0f);
    EXPECT_TRUE(tick(*built, 50));

    SequentialAnimationGroup single;
    single.repeatCount = 1;
    single.add(fade("only"));
    auto once = single.build();
    once->start(element);
    EXPECT_FALSE(tick(*once, 100));
    EXPECT_TRUE(tick(*once, 10)) << "the child started last is not started again";
}

TEST_F(AnimationGroupsTest, FinishingMidwayRestartsAndCompletesEveryChild) {
    ParallelAnimationGroup group;
    group.add(fade("short", 50)).add(fade("long", 200));
    auto built = group.build();
    built->start(element);
    tick(*built, 100);
    EXPECT_THAT(log, ElementsAre("short done"));
    built->finish();
    EXPECT_THAT(log, ElementsAre("short done", "short done", "long done"));
    EXPECT_TRUE(tick(*built, 1));
}

TEST_F(AnimationGroupsTest, AnAnimationAddedFromACallbackJoinsTheElementsGroup) {
    OpacityAnimation first = fade("first");
    first.onFinish = [this] {
        log.push_back("first done");
        animate(ResizeAnimation(100.0f, 200.0f, 100.0f), element);
    };
    animate(first, element);
    frame(100);
    EXPECT_TRUE(element->hasAnimationGroup()) << "the group keeps running for the newcomer";
    EXPECT_FLOAT_EQ(element->width(), 100.0f);
    frame(50);
    EXPECT_FLOAT_EQ(element->width(), 150.0f);
    frame(50);
    EXPECT_FALSE(element->hasAnimationGroup());
}

TEST_F(AnimationGroupsTest, StoppingDropsTheGroupWithoutCallbacksFinishingRunsThem) {
    animate(fade("a"), element);
    frame(50);
    stopElementAnimations(element);
    EXPECT_FALSE(element->hasAnimationGroup());
    frame(100);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(element->opacity(), 0.5f) << "left where it was";

    animate(fade("b"), element);
    frame(10);
    element->finishAnimations();
    EXPECT_THAT(log, ElementsAre("b done"));
    EXPECT_FLOAT_EQ(element->opacity(), 1.0f);
    EXPECT_FALSE(element->hasAnimationGroup());
}

TEST_F(AnimationGroupsTest, FinishFromAChildCallbackDiscardsTheGroupsPendingAdditions) {
    ParallelAnimationGroup group;
    IAnimationGroup* self = nullptr;
    bool once = false;
    OpacityAnimation trigger = fade("trigger", 50);
    // Finishing restarts and completes this child again, which calls back here.
    trigger.onFinish = [&] {
        log.push_back("trigger done");
        if (std::exchange(once, true))
            return;
        self->add(fade("late").build());
        self->finish();
    };
    group.add(std::move(trigger)).add(fade("other", 200));
    auto built = group.build();
    self = static_cast<IAnimationGroup*>(built.get());
    built->start(element);
    EXPECT_TRUE(tick(*built, 60));
    EXPECT_THAT(log, ElementsAre("trigger done", "trigger done", "other done"));
    EXPECT_EQ(static_cast<BaseAnimationGroup*>(built.get())->childCount(), 0u);
}

} // namespace
} // namespace F2
