#include "services/timesync/TimeSync.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreCommon.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using services::wsapi::Message;

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kBase = 1'700'000'000LL * kSecond;

std::int64_t g_local = kBase;
std::int64_t localClock() {
    return g_local;
}

Message timeSync(const std::string& value) {
    const std::string text = R"({"name":"timeSync","msg":)" + value + "}";
    return Message::fromText(text.c_str(), text.size());
}

class TimeSyncTest : public ::testing::Test {
protected:
    TimeSyncTest() {
        timesync::resetForTesting();
        timesync::setLocalClockForTesting(&localClock);
        g_local = kBase;
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        bus = registry->get<services::IMessageQueueService>()->queue();
        core.setServiceRegistry(std::move(registry));
        wakeUps = bus->subscribe<EventWakeUp>([this] { ++wokeUp; });
    }
    ~TimeSyncTest() override {
        core.releaseServiceRegistry();
        timesync::setLocalClockForTesting(nullptr);
        timesync::resetForTesting();
    }

    // A sample taken `gap` after the last one, of a server `ahead` of the local clock (nanoseconds).
    void sample(std::int64_t gap, std::int64_t ahead) {
        g_local += gap;
        onTimeSync(timeSync(std::to_string((g_local + ahead) / 1'000'000)));
        bus->processTasks();
    }
    static std::int64_t offset() { return vizevod::VozClock::offset().count(); }

    AppCoreCommon core;
    std::shared_ptr<MVMessageQueueImpl> bus;
    std::shared_ptr<MVMessageHandlerImpl<EventWakeUp>> wakeUps;
    int wokeUp = 0;
};

TEST_F(TimeSyncTest, TheMedianOfTheWindowBecomesTheOffset) {
    EXPECT_FALSE(vizevod::VozClock::isSynced());
    struct Case {
        std::vector<std::int64_t> aheadSeconds;
        std::int64_t offsetSeconds;
    };
    const Case cases[] = {{{5}, 5}, {{1, 3}, 3}, {{1, 100, 3}, 3}, {{-4, 2, -1, 9}, 2}};
    for (const Case& c : cases) {
        timesync::resetForTesting();
        for (std::int64_t ahead : c.aheadSeconds)
            sample(kSecond, ahead * kSecond);
        EXPECT_EQ(offset(), c.offsetSeconds * kSecond);
    }
    EXPECT_TRUE(vizevod::VozClock::isSynced());
    const auto ahead = vizevod::VozClock::now() - vizevod::VozClock::localNow();
    EXPECT_NEAR(static_cast<double>(ahead.count()), 2.0 * kSecond, 0.5 * kSecond);
}

TEST_F(TimeSyncTest, WindowSlidesAtItsSizeAndStartsAgainAfterAGap) {
    for (int i = 0; i < 46; ++i)
        sample(kSecond, i * kSecond);
    EXPECT_EQ(timesync::sampleCount(), timesync::kWindowSize);
    EXPECT_EQ(offset(), 23 * kSecond); // samples 1..45: the first one is gone

    timesync::resetForTesting();
    sample(kSecond, kSecond);
    sample(kSecond, kSecond);
    sample(22'900'000'000, 7 * kSecond);
    EXPECT_EQ(timesync::sampleCount(), 3u);
    EXPECT_EQ(offset(), kSecond);
    sample(23 * kSecond, 7 * kSecond);
    EXPECT_EQ(timesync::sampleCount(), 1u);
    EXPECT_EQ(offset(), 7 * kSecond);
    EXPECT_EQ(wokeUp, 0);
}

TEST_F(TimeSyncTest, WakeUpIsAnnouncedAfterMoreThanAMinute) {
    struct Case {
        std::int64_t gap;
        int wakeUps;
    };
    const Case cases[] = {{60 * kSecond, 0}, {61 * kSecond, 1}, {-30 * kSecond, 0}};
    for (const Case& c : cases) {
        wokeUp = 0;
        sample(kSecond, 0);
        sample(kSecond, 0);
        sample(c.gap, 0);
        EXPECT_EQ(wokeUp, c.wakeUps) << c.gap;
        EXPECT_EQ(timesync::sampleCount(), 1u) << c.gap;
    }
}

TEST_F(TimeSyncTest, ValueThatIsNoNumberIsIgnoredAndLoggedOnce) {
    sample(kSecond, 3 * kSecond);
    test::LogCapture log;
    for (const char* value : {R"("soon")", "null", "12.5", R"("1700000000000")", "-", "99999999999999999999"})
        onTimeSync(timeSync(value));
    EXPECT_EQ(offset(), 3 * kSecond);
    EXPECT_EQ(timesync::sampleCount(), 1u);
    EXPECT_EQ(log.errors().size(), 1u);

    sample(kSecond, 3 * kSecond);
    onTimeSync(timeSync(R"("later")"));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(timesync::sampleCount(), 2u);

    // A large value is logged as its head and its length.
    sample(kSecond, 3 * kSecond);
    onTimeSync(timeSync("\"" + std::string(1 << 20, '9') + "x\""));
    ASSERT_EQ(log.errors().size(), 3u);
    EXPECT_LT(log.errors()[2].size(), logExcerptBytes + 100);
}

// The clock follows the demo platform's "timeSync" pushes over the real socket.
TEST(TimeSyncPlatformTest, ClockFollowsThePlatformAndIgnoresABadValue) {
    timesync::resetForTesting();
    services::wsapi::testing::WSAPIPlatformBench bench;
    ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start";
    int good = 0;
    int bad = 0;
    auto counted =
        bench.bus()->subscribe<services::WSAPIEventReceived>([&](const std::string&, const Message& message) {
            if (message.name() == "timeSync")
                ++(message.text().find('"') == std::string::npos ? good : bad);
        });
    bindTimeSync();
    bench.api(R"({"time_sync":"normal","time_sync_period_ms":20,"time_offset_ms":5000})");
    ASSERT_TRUE(bench.connect());
    ASSERT_TRUE(bench.runUntil([&] { return good >= 5; }));
    EXPECT_NEAR(static_cast<double>(vizevod::VozClock::offset().count()), 5.0 * kSecond, 0.25 * kSecond);

    bench.api(R"({"time_sync":"bad"})");
    ASSERT_TRUE(bench.runUntil([&] { return bad >= 5; }));
    // Every good push is a sample, no bad one is.
    EXPECT_EQ(timesync::sampleCount(), std::min<std::uint32_t>(timesync::kWindowSize, good));
    EXPECT_NEAR(static_cast<double>(vizevod::VozClock::offset().count()), 5.0 * kSecond, 0.25 * kSecond);
    bench.client->stop();
    timesync::resetForTesting();
}

} // namespace
