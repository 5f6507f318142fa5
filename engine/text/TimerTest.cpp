#include "engine/text/Timer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using F2::Timer;
using ::testing::ElementsAre;

std::atomic<std::int64_t> g_nowMs{1'700'000'000'000};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timer::setClock([] { return g_nowMs.load() * 10000; });
    }
    void TearDown() override { Timer::setClock(nullptr); }

    static void advance(std::int64_t ms) { g_nowMs += ms; }
    static void frame() {
        Timer::tick(0);
        Timer::tick(1);
        Timer::tick(2);
    }
};

TEST_F(TimerTest, FiresOnlyOnceItsDeadlineIsReached) {
    int fired = 0;
    Timer timer([&] { ++fired; }, 1000, false);
    timer.start();
    advance(999);
    frame();
    EXPECT_EQ(fired, 0);
    advance(1);
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isRunning());
    advance(5000);
    frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, StartKeepsTheDeadlineAndRestartRenewsIt) {
    Timer timer([] {}, 1000);
    timer.start();
    const auto first = timer.deadline();
    advance(400);
    timer.start();
    EXPECT_EQ(timer.deadline(), first);
    timer.restart();
    EXPECT_EQ(timer.deadline(), first + 400);
}

TEST_F(TimerTest, ARepeatingTimerFiresOncePerTickAndCountsFromThatTick) {
    int fired = 0;
    Timer timer([&] { ++fired; }, 100);
    timer.start();
    for (int i = 1; i <= 3; ++i) {
        advance(350);
        frame();
        EXPECT_EQ(fired, i);
        EXPECT_EQ(timer.deadline(), g_nowMs.load() + 100);
    }
    EXPECT_TRUE(timer.isRunning());
}

TEST_F(TimerTest, EachTimerFiresOnlyInTheTickOfItsPhase) {
    std::vector<std::string> order;
    Timer late([&] { order.push_back("phase 2"); }, 0, true, 2);
    Timer middle([&] { order.push_back("phase 1"); }, 0, true, 1);
    Timer early([&] { order.push_back("phase 0"); }, 0, true, 0);
    late.start();
    middle.start();
    early.start();

    Timer::tick(0);
    Timer::tick(0);
    EXPECT_THAT(order, ElementsAre("phase 0", "phase 0"));
    order.clear();
    Timer::tick(1);
    Timer::tick(2);
    EXPECT_THAT(order, ElementsAre("phase 1", "phase 2"));
}

TEST_F(TimerTest, CallbacksMayCreateStopAndDestroyTimers) {
    std::vector<std::string> order;
    std::unique_ptr<Timer> created;
    auto self = std::make_unique<Timer>();
    auto victim = std::make_unique<Timer>([&] { order.push_back("victim"); }, 0);
    auto stopsItself = std::make_unique<Timer>();
    self->setCallback([&] {
        order.push_back("self");
        self.reset();
        victim.reset();
        created = std::make_unique<Timer>([&] { order.push_back("created"); }, 0);
        created->start();
    });
    stopsItself->setCallback([&] {
        order.push_back("stops itself");
        stopsItself->stop();
    });
    self->start();
    victim->start();
    stopsItself->setInterval(10);
    stopsItself->start();
    advance(10);

    frame();
    EXPECT_THAT(order, ElementsAre("self", "stops itself"));
    EXPECT_FALSE(stopsItself->isRunning());
    EXPECT_EQ(stopsItself->deadline(), g_nowMs.load() + 10);

    order.clear();
    frame();
    EXPECT_THAT(order, ElementsAre("created"));
}

TEST_F(TimerTest, SingleShotRunsOnceInTheNextPhaseZeroTick) {
    int fired = 0;
    Timer::singleShot(0, [&] { ++fired; });
    Timer::tick(1);
    Timer::tick(2);
    EXPECT_EQ(fired, 0);
    frame();
    frame();
    EXPECT_EQ(fired, 1);

    Timer::singleShot(500, [&] { ++fired; });
    advance(499);
    frame();
    EXPECT_EQ(fired, 1);
    advance(1);
    frame();
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, InsideItsCallbackATimerStillHasItAndANonRepeatingOneIsStopped) {
    bool runningInside = true;
    bool hasCallbackInside = false;
    Timer timer;
    timer.setRepeat(false);
    timer.setCallback([&] {
        runningInside = timer.isRunning();
        hasCallbackInside = timer.hasCallback();
    });
    timer.start();
    frame();
    EXPECT_FALSE(runningInside);
    EXPECT_TRUE(hasCallbackInside);
}

TEST_F(TimerTest, AThrowingCallbackKeepsItsCallbackAndLetsLaterTicksDropDeadSlots) {
    frame();
    const std::size_t slotsBefore = Timer::slotCount();
    int calls = 0;
    {
        Timer thrower(
            [&] {
                ++calls;
                throw std::runtime_error("callback failed");
            },
            0);
        thrower.start();
        EXPECT_THROW(Timer::tick(0), std::runtime_error);
        EXPECT_TRUE(thrower.hasCallback());
        EXPECT_THROW(Timer::tick(0), std::runtime_error);
        EXPECT_EQ(calls, 2);
    }
    // A single shot whose callback throws goes away all the same.
    Timer::singleShot(0, [] { throw std::runtime_error("single shot failed"); });
    EXPECT_THROW(Timer::tick(0), std::runtime_error);
    frame();
    EXPECT_EQ(Timer::slotCount(), slotsBefore);
}

TEST_F(TimerTest, CallbackStateLastsAcrossFiringsAndMayBeReplacedFromInside) {
    std::vector<int> counts;
    Timer counter([&counts, n = 0]() mutable { counts.push_back(++n); }, 0);
    counter.start();
    frame();
    frame();
    frame();
    EXPECT_THAT(counts, ElementsAre(1, 2, 3));
    EXPECT_TRUE(counter.hasCallback());

    std::vector<std::string> calls;
    Timer replaced;
    replaced.setCallback([&] {
        calls.push_back("first");
        replaced.setCallback([&] { calls.push_back("second"); });
    });
    replaced.start();
    frame();
    frame();
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    Timer emptied;
    emptied.setCallback([&] {
        calls.push_back("emptied");
        emptied.setCallback(nullptr);
    });
    emptied.start();
    frame();
    frame();
    EXPECT_FALSE(emptied.hasCallback());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "emptied"), 1);
}

TEST_F(TimerTest, SingleShotWithAnEmptyCallbackIsDroppedQuietly) {
    Timer::singleShot(0, nullptr);
    EXPECT_NO_THROW(frame());
}

TEST_F(TimerTest, TimersMadeAndDestroyedOnAnotherThreadWhileTicking) {
    std::atomic<bool> done{false};
    std::thread other([&] {
        while (!done) {
            Timer temporary([] {}, 0);
            temporary.start();
        }
    });
    int fired = 0;
    Timer local([&] { ++fired; }, 0);
    local.start();
    for (int i = 0; i < 2000; ++i)
        Timer::tick(0);
    done = true;
    other.join();
    EXPECT_EQ(fired, 2000);
}

// A callback that owns the last reference to another timer is replaced: that timer's destructor
// takes the registry lock, so the replaced callback must be destroyed after setCallback let go of it.
// A deadlock ends the child through the alarm.
TEST(TimerDeathTest, ReplacingACallbackThatOwnsAnotherTimerDoesNotDeadlock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(10);
            auto other = std::make_shared<Timer>();
            Timer owner([other] {}, 0);
            other.reset();
            owner.setCallback([] {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
