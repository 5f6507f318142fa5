#include "engine/text/KeyedThrottle.h"

#include "engine/text/Timer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {

namespace {

std::atomic<std::int64_t> g_nowMs{1'700'000'000'000};

// The throttle's table is process-wide: every test uses keys of its own.
class KeyedThrottleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timer::setClock([] { return g_nowMs.load() * 10000; });
    }
    void TearDown() override {
        // Lets the entries of the test run out, so that none is left for the next.
        for (int i = 0; i < 30; ++i)
            second();
        Timer::setClock(nullptr);
    }
    // One second of frames: the throttle's timer ticks once.
    static void second() {
        g_nowMs += 1000;
        Timer::tick(0);
    }
    std::function<void()> record(const std::string& name) {
        return [this, name] { runs.push_back(name); };
    }

    std::vector<std::string> runs;
};

TEST_F(KeyedThrottleTest, ARunFirstRequestRunsAtOnceAndItsEntryEndsAfterAQuietInterval) {
    throttleByKey(101, 1500, record("a"), true);
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
    second();
    second();
    EXPECT_EQ(runs.size(), 1u) << "nothing was requested after the run";
    // The entry is gone: another run-first request runs at once again.
    throttleByKey(101, 1500, record("b"), true);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b"}));
}

TEST_F(KeyedThrottleTest, APlainRequestRunsOnTheFirstTickMoreThanTheIntervalLater) {
    throttleByKey(102, 2000, record("a"), false);
    EXPECT_TRUE(runs.empty());
    second();
    second();
    EXPECT_TRUE(runs.empty()) << "2000 ms is not more than the interval";
    second();
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
    for (int i = 0; i < 5; ++i)
        second();
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(KeyedThrottleTest, ABurstRunsAtMostOncePerIntervalAndKeepsItsLastPendingAction) {
    throttleByKey(103, 1500, record("a"), true);
    // Right after a run the request only marks the stored action to run again.
    throttleByKey(103, 1500, record("b"), true);
    // Now a request is pending: the next one replaces its action.
    throttleByKey(103, 1500, record("c"), true);
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
    second();
    EXPECT_EQ(runs.size(), 1u);
    second();
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c"}));
    // Another key's burst does not touch this one.
    throttleByKey(104, 0, record("other"), false);
    throttleByKey(103, 1500, record("d"), false);
    second();
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c", "other"}));
    second();
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c", "other", "c"})) << "the action that ran last";
}

TEST_F(KeyedThrottleTest, ARestartDropsThePendingRunAndMayRunAtOnce) {
    throttleByKey(105, 1500, record("a"), false);
    throttleByKeyRestart(105, 1500, record("b"), true);
    EXPECT_EQ(runs, std::vector<std::string>{"b"});
    for (int i = 0; i < 4; ++i)
        second();
    EXPECT_EQ(runs, std::vector<std::string>{"b"});
    throttleByKey(106, 1500, record("x"), false);
    throttleByKeyRestart(106, 1500, record("y"), false);
    for (int i = 0; i < 4; ++i)
        second();
    EXPECT_EQ(runs, (std::vector<std::string>{"b", "y"}));
}

TEST_F(KeyedThrottleTest, ActionsMayRequestAndRestartKeysWhileTheTableIsWalked) {
    // The run of key 107 adds many keys (the table grows) and restarts its own key, whose stored action
    // is then destroyed while it runs.
    int runsOf107 = 0;
    const std::function<void()> nothing = [] {};
    std::function<void()> crowd = [&] {
        if (runsOf107 == 0)
            throttleByKeyRestart(107, 1500, crowd, false);
        ++runsOf107;
        for (std::uint32_t key = 1000; key < 1200; ++key)
            throttleByKey(key, 0, nothing, false);
    };
    throttleByKey(107, 0, crowd, false);
    second();
    EXPECT_EQ(runsOf107, 1);
    // A burst that is over ends in the same tick in which another action asks for it again: that
    // request is kept, not dropped with the finished entry.
    throttleByKey(108, 0, record("a"), true);
    throttleByKey(
        109, 0, [this] { throttleByKey(108, 0, record("again"), false); }, false);
    second();
    second();
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "again"}));
    for (int i = 0; i < 3; ++i)
        second();
    EXPECT_EQ(runsOf107, 2);
}

} // namespace

} // namespace F2
