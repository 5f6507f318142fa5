#include "engine/net/local/UsageTracker.h"

#include "engine/base/ProcessValues.h"

#include <gtest/gtest.h>
#include <set>

namespace F2 {
namespace {

TEST(UsageTrackerTest, ConfigureKeepsTheIdsItIsNotGiven) {
    UsageTracker tracker;
    tracker.clientId = "stored";
    tracker.userId = "1";
    currentLocaleName() = "th_TH";
    UsageTracker::setEnvironment({[] {
                                      return UsageTracker::ScreenMetrics{1920, 1080, 3840, 2160};
                                  },
                                  "3529.10.7821"});
    tracker.configure("Zurered", "UA-12345678-9", "", "");
    EXPECT_EQ(tracker.clientId, "stored");
    EXPECT_EQ(tracker.userId, "1");
    EXPECT_EQ(tracker.trackingId, "UA-12345678-9");
    EXPECT_EQ(tracker.appName, "Zurered");
    EXPECT_EQ(tracker.language, "th_TH");
    EXPECT_EQ(tracker.screenResolution, "1920x1080");
    EXPECT_EQ(tracker.viewportSize, "3840x2160");
    EXPECT_EQ(tracker.appVersion, "3529.10.7821");

    tracker.configure("", "", "new", "2");
    EXPECT_EQ(tracker.clientId, "new");
    EXPECT_EQ(tracker.userId, "2");
    EXPECT_EQ(tracker.trackingId, "");
    EXPECT_EQ(tracker.appName, "");

    tracker.setAppIdAndVersion("", "");
    EXPECT_EQ(tracker.appId, "com.app.my");
    EXPECT_EQ(tracker.appVersion, "3529.10.7821");
    tracker.setAppIdAndVersion("com.zurered", "2.0");
    EXPECT_EQ(tracker.appId, "com.zurered");
    EXPECT_EQ(tracker.appVersion, "2.0");
    UsageTracker::setEnvironment({});
    currentLocaleName() = "en_US";
}

TEST(UsageTrackerTest, ClientIdsAreRandomUuidTexts) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = generateClientId();
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t at = 0; at < id.size(); ++at) {
            if (at == 8 || at == 13 || at == 18 || at == 23)
                EXPECT_EQ(id[at], '-') << id;
            else
                EXPECT_NE(std::string("0123456789ABCDEF").find(id[at]), std::string::npos) << id;
        }
        seen.insert(id);
    }
    // Made within the same second, yet all different.
    EXPECT_EQ(seen.size(), 50u);
}

} // namespace
} // namespace F2
