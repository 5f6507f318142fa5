#include "engine/base/VozClock.h"

#include <gtest/gtest.h>

namespace {

using vizevod::VozClock;
using namespace std::chrono_literals;

struct VozClockTest : ::testing::Test {
    void TearDown() override { VozClock::resetForTesting(); }
};

TEST_F(VozClockTest, BeforeTheFirstSampleItIsTheLocalClock) {
    VozClock::resetForTesting();
    const auto local = VozClock::localNow();
    const auto server = VozClock::now();
    EXPECT_FALSE(VozClock::isSynced());
    EXPECT_EQ(VozClock::timeSinceSync(), 0ns);
    EXPECT_GE(server, local);
    EXPECT_LT(server - local, 1s);
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    EXPECT_LT(wall - local.time_since_epoch(), 1s);
}

TEST_F(VozClockTest, OffsetMovesServerTimeOnly) {
    VozClock::setOffset(5000000000ns);
    const auto local = VozClock::localNow();
    const auto server = VozClock::now();
    EXPECT_GE(server - local, 5s);
    EXPECT_LT(server - local, 6s);
    EXPECT_GE(vizevod::toMilliseconds(server) - vizevod::toMilliseconds(local), 5000);

    VozClock::setLastSampleLocal(local - 2s);
    EXPECT_TRUE(VozClock::isSynced());
    EXPECT_GE(VozClock::timeSinceSync(), 2s);
    EXPECT_LT(VozClock::timeSinceSync(), 3s);
}

TEST(VozClockFixedWall, AFixedWallClockStandsStillWithTheOffsetOnTopUntilReset) {
    const VozClock::time_point wall(4102444800s); // 2100-01-01, past the 32-bit seconds range
    VozClock::setWallClockForTesting(wall);
    VozClock::setOffset(3s);
    EXPECT_EQ(VozClock::localNow(), wall);
    EXPECT_EQ(VozClock::now(), wall + 3s);
    EXPECT_EQ(VozClock::now(), wall + 3s);
    VozClock::resetForTesting();
    EXPECT_LT(VozClock::localNow(), wall);
}

} // namespace
