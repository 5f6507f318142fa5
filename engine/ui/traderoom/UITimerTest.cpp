#include "engine/ui/traderoom/UITimer.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/traderoom/testing/InputsFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// 2100-01-01 00:00:00 UTC: past the 32-bit seconds range.
constexpr std::int64_t kFar = 4102444800;

class TimerTest : public test::InputsFixture {
protected:
    // A timer of the template whose clock stands at `now` until moved.
    UITimer* timer(const std::string& templateName, const std::string& attributes = "") {
        UITimer* made = buildAs<UITimer>("timer() template=" + templateName + "; " + attributes + " {}");
        if (made)
            made->clock = [this] { return now; };
        return made;
    }
    static std::string shown(UIButton* part) { return part && part->isVisibleInTree() ? part->text() : "-"; }

    std::int64_t now = kFar - 1000;
};

TEST_F(TimerTest, TimesFromMarkupAndTheCountdownKeepSixtyFourBits) {
    UITimer* t = timer("timer_center", "startTime=" + std::to_string(kFar - 7200) +
                                           "; finishTime=" + std::to_string(kFar) + ";");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getAttribute("finishTime"), "4102444800");
    EXPECT_EQ(t->startTime, kFar - 7200);
    now = kFar - (2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    t->refresh();
    EXPECT_EQ(t->remainingAt(now), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(shown(t->bDays) + shown(t->bHours) + shown(t->bMinutes) + shown(t->bSeconds), "02 03 04 05 ");
    // Halfway through a span that straddles 2^31 seconds of the epoch.
    t->startTime = 0;
    t->finishTime = kFar;
    now = kFar / 2;
    t->refresh();
    EXPECT_NEAR(t->alpha(), 0.5f, 1e-6f);
}

TEST_F(TimerTest, TheCompactTextStepsThroughSecondsMinutesHoursAndDays) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, ":00"},   {7, ":07"},     {59, ":59"},   {60, "1m"},      {3599, "59m"},
        {3600, "1h"}, {86399, "23h"}, {86400, "1d"}, {kFar, "47482d"}};
    UITimer* t = timer("timer");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->bText, nullptr);
    for (const auto& [remaining, text] : cases) {
        t->finishTime = now + remaining;
        t->refresh();
        EXPECT_EQ(t->bText->text(), text) << remaining;
    }
    EXPECT_EQ(UITimer::elapsedText(59 * 60 + 59), "59:59");
    EXPECT_EQ(UITimer::elapsedText(3600), "01:00:00");
    EXPECT_EQ(UITimer::elapsedText(100 * 3600 + 61), "100:01:01");
}

TEST_F(TimerTest, AtZeroTheFinishMarkReplacesTheText) {
    UITimer* t = timer("timer", "disableBlink=true;");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->bFinishIcon, nullptr);
    t->finishTime = now + 1;
    t->refresh();
    EXPECT_FALSE(t->bFinishIcon->isVisible());
    EXPECT_TRUE(t->bText->isVisible());
    now += 5; // past the finish: zero, never negative
    t->refresh();
    EXPECT_EQ(t->remainingAt(now), 0);
    EXPECT_TRUE(t->bFinishIcon->isVisible());
    EXPECT_FALSE(t->bText->isVisible());
    EXPECT_EQ(t->bText->text(), ":00");
}

TEST_F(TimerTest, BlocksFollowTheMaximumAndMinimumCounts) {
    struct Case {
        const char* attributes;
        const char* blocks;
    };
    // 2 hours 5 seconds, no days.
    const Case cases[] = {{"maxBlocks=4; minBlocks=4;", "00 02 00 05 "},
                          {"maxBlocks=4; minBlocks=2;", "-02 -05 "},
                          {"maxBlocks=2; minBlocks=4;", "00 02 --"},
                          {"hideZeros=true;", "0 2 0 5 "}};
    for (const Case& c : cases) {
        UITimer* t = timer("timer_center", c.attributes);
        ASSERT_NE(t, nullptr);
        t->finishTime = now + 2 * 3600 + 5;
        t->refresh();
        EXPECT_EQ(shown(t->bDays) + shown(t->bHours) + shown(t->bMinutes) + shown(t->bSeconds), c.blocks)
            << c.attributes;
    }
}

TEST_F(TimerTest, ThreeSecondsBeforeTheEndTheTextBlinksOnce) {
    UITimer* t = timer("timer");
    ASSERT_NE(t, nullptr);
    t->finishTime = now + 3;
    frame();
    ASSERT_TRUE(t->bText->hasAnimationGroup());
    frame(500);
    EXPECT_LT(t->bText->alpha(), 0.1f) << "faded out at the middle";
    ++now; // two seconds left from here on
    run(700);
    EXPECT_FALSE(t->bText->hasAnimationGroup()) << "one blink";
    EXPECT_FLOAT_EQ(t->bText->alpha(), 1.0f);

    UITimer* quiet = timer("timer", "disableBlink=true;");
    quiet->finishTime = now + 3;
    frame();
    EXPECT_FALSE(quiet->bText->hasAnimationGroup());
}

TEST_F(TimerTest, ProgressIsKeptOnlyForASpanThatRunsForward) {
    UITimer* t = timer("timer_text_only_label");
    ASSERT_NE(t, nullptr);
    t->startTime = now - 25;
    t->finishTime = now + 75;
    t->refresh();
    EXPECT_NEAR(t->alpha(), 0.25f, 1e-6f);
    EXPECT_EQ(t->bElapsed->text(), "00:25");
    t->finishTime = t->startTime;
    t->refresh();
    EXPECT_NEAR(t->alpha(), 0.25f, 1e-6f) << "unchanged";
    t->formatter = [](std::int64_t s) { return std::to_string(s) + " s"; };
    t->refresh();
    EXPECT_EQ(t->bElapsed->text(), "25 s");
}

TEST_F(TimerTest, AWholeTimerFromMarkupReadsTheServerClockAndClonesItsSettings) {
    UITimer* t = buildAs<UITimer>("timer() template=timer_center; maxBlocks=3; hideZeros=true; {}");
    ASSERT_NE(t, nullptr);
    const std::int64_t server = UITimer::serverSeconds();
    EXPECT_NEAR(double(t->finishTime - server), 100.0, 2.0);
    json::JsonStringBuilder json;
    json.beginObject();
    t->writeJson(json);
    json.endObject();
    EXPECT_NE(json.text().find("\"finishTime\":" + std::to_string(t->finishTime)), std::string::npos);

    auto* copy = static_cast<UITimer*>(t->clone());
    root->appendChild(copy);
    EXPECT_EQ(copy->maxBlocks, 3);
    EXPECT_TRUE(copy->hideZeros);
    EXPECT_EQ(copy->finishTime, t->finishTime);
    ASSERT_NE(copy->bSeconds, nullptr);
    EXPECT_NE(copy->bSeconds, t->bSeconds);
    EXPECT_EQ(copy->bSeconds->parentElement()->parentElement(), copy);

    t->rebuildParts();
    ASSERT_NE(t->bSeconds, nullptr);
    EXPECT_EQ(t->bSeconds->parentElement()->parentElement(), t);
}

} // namespace
} // namespace F2
