#include "services/features/FeaturesService.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/io/testing/TempDir.h"
#include "engine/ui/element/UIEnvironment.h"
#include "services/commands/MVMessageData.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace F2;
using services::FeaturesService;

using Announced = std::vector<std::pair<std::string, std::int32_t>>;

// A platform core with its data folder and local store in a temporary home, a registry with the bus, and
// the feature service started when the test says.
class FeaturesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        ASSERT_TRUE(m_core.ensureDataFolder());
        m_core.setLocalStorage(std::make_unique<LocalStorage>(m_core.dataFolder() + LocalStorage::fileName));
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        m_bus = registry->get<services::IMessageQueueService>()->queue();
        m_core.setMessageQueue(m_bus);
        m_core.setServiceRegistry(std::move(registry));
        m_changes = m_bus->subscribe<EventFeatureChange>(
            [this](const std::string& name, std::int32_t version) { announced.emplace_back(name, version); });
        m_initialized = m_bus->subscribe<CommandFeaturesInitialized>([this] {
            // Dispatched before the list's announcements run.
            announcedAtInitialization = announced.size();
            ++initializations;
        });
    }
    void TearDown() override {
        m_core.releaseServiceRegistry();
        m_core.setMessageQueue(nullptr);
        UIDebugSwitches::developerMode() = false;
    }

    // Stops every service and starts over on the same home: what was written stays.
    void restart() {
        services::applicationRegistry()->shutdown();
        AppCoreCommon::localStorage()->flush();
        SetUp();
        announced.clear();
        initializations = 0;
    }
    FeaturesService& start(FeaturesService::UserSource users = {}) {
        auto service = std::make_unique<FeaturesService>(std::move(users));
        FeaturesService* started = service.get();
        services::applicationRegistry()->registerService(std::move(service));
        return *started;
    }
    void record(const std::string& name, const std::string& text,
                std::shared_ptr<const void> traffic = nullptr) {
        m_bus->post<EventMVMessage>(makeCacheMessage("1", name, text, 2000, {}, std::move(traffic)));
    }
    void run() { m_bus->processTasks(); }
    LocalStorage& storage() { return *AppCoreCommon::localStorage(); }
    std::size_t announcementsOf(const std::string& name) const {
        return static_cast<std::size_t>(std::count_if(announced.begin(), announced.end(),
                                                      [&](const auto& pair) { return pair.first == name; }));
    }

    Announced announced;
    std::size_t announcedAtInitialization = 0;
    int initializations = 0;
    test::TempDir m_home;
    AppCoreWindows m_core;
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    std::shared_ptr<MVMessageHandlerImpl<EventFeatureChange>> m_changes;
    std::shared_ptr<MVMessageHandlerImpl<CommandFeaturesInitialized>> m_initialized;
};

TEST_F(FeaturesServiceTest, KeysSeparateVersionsAndStopAtAZeroByte) {
    EXPECT_NE(services::featureKey("chat", 1), services::featureKey("chat", 2));
    EXPECT_EQ(services::featureKey(std::string("chat\0x", 6), 1), services::featureKey("chat", 1));
    // FNV-1a of "a" (0xE40C292C) XOR FNV-1a of the bytes 01 00 00 00.
    EXPECT_EQ(services::featureKey("a", 1) >> 32, 0u);
    EXPECT_EQ(services::featureKey("a", 1), 0xE40C292Cu ^ services::featureKey("", 1) ^ 0x811C9DC5u);
}

TEST_F(FeaturesServiceTest, StartsFromTheDefaultsAndAnswersByNameAndVersion) {
    FeaturesService& features = start();
    EXPECT_FALSE(features.isReady());
    EXPECT_TRUE(features.isEnabled("chat"));
    EXPECT_FALSE(features.isNotDisabled("chat")); // not before a list
    EXPECT_FALSE(features.isEnabled("blitz-instrument"));
    EXPECT_EQ(features.currentVersion("loyalty-program"), 3);
    EXPECT_EQ(features.currentVersion("no-such-thing"), 1);
    EXPECT_TRUE(features.getFeature("loyalty-program"));
    EXPECT_FALSE(features.getFeature("loyalty-program", 1));
    EXPECT_EQ(features.getFeature("hidden-locales")->status, R"(["ar"])");
    EXPECT_EQ(features.listFeatures().size(), 268u);
    // Instrument types through their governing flags; a type none governs is off.
    EXPECT_TRUE(features.isInstrumentTypeEnabled(3));
    EXPECT_TRUE(features.isInstrumentTypeEnabled(8));
    EXPECT_FALSE(features.isInstrumentTypeEnabled(19));
    EXPECT_FALSE(features.isInstrumentTypeEnabled(2));
    // The helpers the rest of the program calls find it in the registry.
    EXPECT_TRUE(isFeatureEnabled("chat"));
    EXPECT_FALSE(areFeaturesReady());
    EXPECT_EQ(getFeatureStatus("newsfeed-buttons"), "images");
    EXPECT_EQ(getFeatureParams("newsfeed-buttons"), "images");
    EXPECT_EQ(getFeatureStatus("no-such-thing"), "");
    EXPECT_TRUE(isInstrumentTypeEnabled(1));
    EXPECT_FALSE(isFeatureEnabledView("loyalty-program", 3));
}

TEST_F(FeaturesServiceTest, AServerListGoesOverTheDefaultsAndEndsTheFeaturesStep) {
    FeaturesService& features = start();
    std::vector<VozAnalyticEvent> flushed;
    auto analytics =
        m_bus->subscribe<EventAnalyticsFlush>([&](const VozAnalyticEvent& e) { flushed.push_back(e); });
    record("SOCKET features",
           R"({"identity":42,"features":[
                {"name":"blitz-instrument","status":"enabled","version":1,"category":"platform-4","params":{}},
                {"name":"chat","status":"disabled","version":1,"category":"platform-4","params":{}},
                {"name":"chat-vip","status":"enabled","version":1,"category":"platform-9","params":{}},
                {"name":"new-thing","status":"enabled_on","version":2,"category":null,"params":{"a":1}},
                {"name":"loyalty-program","status":"enabled","version":3,"category":"platform-4","params":{}},
                {"name":"smart-feed","status":"enabled_new","version":1,"category":"platform-4","params":{}}]})");
    EXPECT_EQ(initializations, 1);
    EXPECT_EQ(announcedAtInitialization, 0u);
    EXPECT_TRUE(features.isReady());
    run();
    EXPECT_TRUE(features.isEnabled("blitz-instrument"));
    EXPECT_TRUE(features.isInstrumentTypeEnabled(19));
    EXPECT_FALSE(features.isEnabled("chat"));
    EXPECT_TRUE(features.isEnabled("chat-vip"));   // another platform's: the default stays
    EXPECT_FALSE(features.isEnabled("new-thing")); // only through its version
    EXPECT_TRUE(features.isEnabled("new-thing", 2));
    EXPECT_EQ(features.getFeature("new-thing", 2)->params, R"({"a":1})");
    EXPECT_TRUE(isFeatureEnabledView("loyalty-program", 3));
    EXPECT_TRUE(isFeatureStatusEnabledNew("smart-feed"));
    EXPECT_FALSE(isFeatureStatusEnabledOn("smart-feed"));
    EXPECT_TRUE(isFeatureNotDisabled("smart-feed"));
    // Every record announced once: the list's five, then the defaults it left.
    EXPECT_EQ(announced.size(), 269u);
    EXPECT_EQ(announced[0], (std::pair<std::string, std::int32_t>{"blitz-instrument", 1}));
    EXPECT_EQ(announcementsOf("chat-vip"), 1u);
    EXPECT_EQ(features.identity(), "42");
    EXPECT_EQ(storage().getValue(FeaturesService::kIdentityKey), "42");
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].name, "login_step_features");
    EXPECT_EQ(flushed[0].params.at("message"), "ok");
    const std::string cache = storage().getValue(FeaturesService::kCacheKey);
    EXPECT_NE(cache.find(R"({"name":"blitz-instrument","isEnabled":true,"status":"enabled","params":"{}"})"),
              std::string::npos);

    // Elements that are no feature are skipped and logged; of two with one key the later stands.
    test::LogCapture log;
    record("SOCKET features", R"({"features":[5, "chat", {"name":"chat","status":"disabled"},
        {"name":"chat","status":"disabled","version":1,"category":"platform-4","params":{}},
        {"name":"chat","status":"enabled","version":1,"category":"platform-4","params":{}}]})");
    EXPECT_TRUE(features.isEnabled("chat"));
    EXPECT_EQ(log.errors().size(), 3u);
    run();

    // A later list starts from the defaults again: what it no longer sends falls back.
    announced.clear();
    record("SOCKET features", R"({"features":[]})");
    run();
    EXPECT_FALSE(features.isEnabled("blitz-instrument"));
    EXPECT_TRUE(features.isEnabled("chat"));
    EXPECT_EQ(announced.size(), 268u);
    EXPECT_EQ(features.identity(), "");
    EXPECT_EQ(storage().getValue(FeaturesService::kIdentityKey), "42");
}

TEST_F(FeaturesServiceTest, ABrokenListAnswerTakesNothingAwayAndIsLogged) {
    const char* broken[] = {"not json", R"({"feature":[]})", R"({"features":{}})", "[]", ""};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        restart();
        // The cached list of an earlier run turned on what the defaults leave off.
        storage().setValue(
            FeaturesService::kCacheKey,
            R"([{"name":"blitz-instrument","isEnabled":true,"status":"enabled","params":""}])");
        FeaturesService& features = start();
        test::LogCapture log;
        std::vector<VozAnalyticEvent> flushed;
        auto analytics =
            m_bus->subscribe<EventAnalyticsFlush>([&](const VozAnalyticEvent& e) { flushed.push_back(e); });
        const std::string csv = m_home.path().string() + "/traffic";
        std::filesystem::remove(csv + ".csv");
        ASSERT_TRUE(startTrafficRecorder(csv));
        record("SOCKET features", text,
               std::make_shared<NetworkTrafficEvent>("wss", 1, "127.0.0.1", "get-features", 1, 2, 10, 20));
        stopTrafficRecorder();
        run();
        std::ifstream recorded(csv + ".csv");
        const std::string line((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
        EXPECT_EQ(line, "get-features failed,127.0.0.1,wss,1,1,2,10,20,failed,\n");
        EXPECT_TRUE(features.isEnabled("blitz-instrument"));
        EXPECT_TRUE(features.isReady());
        EXPECT_EQ(initializations, 1);
        EXPECT_EQ(announced, (Announced{{"blitz-instrument", 1}}));
        EXPECT_TRUE(log.hasError("login_step_features failed"));
        ASSERT_EQ(flushed.size(), 1u);
        EXPECT_EQ(flushed[0].params.at("message"), text);

        // The same text over HTTPS changes nothing either.
        m_bus->post<EventHTTPFeaturesReceived>(text);
        EXPECT_TRUE(features.isEnabled("blitz-instrument"));
        EXPECT_TRUE(log.hasError("The HTTPS feature list was not applied"));
    }
}

TEST_F(FeaturesServiceTest, AnUpdateChangesOneFlagAndABrokenOneNothing) {
    FeaturesService& features = start();
    record("SOCKET feature-updated", "{");
    EXPECT_FALSE(features.isReady()); // a broken push is no list
    test::LogCapture log;
    record(
        "SOCKET feature-updated",
        R"({"name":"blitz-instrument","status":"enabled","version":1,"category":"platform-4","params":{}})");
    run();
    EXPECT_TRUE(features.isEnabled("blitz-instrument"));
    EXPECT_TRUE(features.isReady());
    EXPECT_EQ(announced, (Announced{{"blitz-instrument", 1}}));
    EXPECT_TRUE(features.isEnabled("chat")); // the others stay
    EXPECT_NE(storage().getValue(FeaturesService::kCacheKey).find("blitz-instrument"), std::string::npos);
    EXPECT_TRUE(log.errors().empty());

    // Another version of a known name is a second record beside the first.
    record(
        "SOCKET feature-updated",
        R"({"name":"blitz-instrument","status":"disabled","version":2,"category":"platform-4","params":{}})");
    EXPECT_TRUE(features.isEnabled("blitz-instrument"));
    EXPECT_FALSE(features.isEnabled("blitz-instrument", 2));
    EXPECT_TRUE(features.getFeature("blitz-instrument", 2));

    // Another platform's update is not for this client, and not a fault.
    record(
        "SOCKET feature-updated",
        R"({"name":"blitz-instrument","status":"disabled","version":1,"category":"platform-9","params":{}})");
    EXPECT_TRUE(log.errors().empty());

    run();
    storage().setValue(FeaturesService::kCacheKey, "kept");
    announced.clear();
    const char* broken[] = {
        "{", "[]", "null",
        R"({"name":"blitz-instrument","status":"disabled","version":1,"category":"platform-4"})",
        R"({"name":["blitz-instrument"],"status":"disabled","version":1,"category":"platform-4","params":{}})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        const std::size_t errors = log.errors().size();
        record("SOCKET feature-updated", text);
        run();
        EXPECT_TRUE(features.isEnabled("blitz-instrument"));
        EXPECT_EQ(log.errors().size(), errors + 1);
    }
    EXPECT_EQ(announced, Announced{});
    EXPECT_EQ(storage().getValue(FeaturesService::kCacheKey), "kept");
}

TEST_F(FeaturesServiceTest, TheCacheStandsInUntilAListArrives) {
    storage().setValue(FeaturesService::kCacheKey,
                       R"([{"name":"chat","isEnabled":false,"status":"disabled","params":""},
                           {"name":"loyalty-program","isEnabled":true,"status":"enabled","params":""},
                           {"name":"extra","isEnabled":"yes","status":1,"params":"","version":2}, 5])");
    FeaturesService& features = start();
    EXPECT_FALSE(features.isReady());
    EXPECT_FALSE(features.isEnabled("chat"));
    EXPECT_FALSE(features.isEnabled("smart-feed"));          // the defaults went with the cache
    EXPECT_TRUE(isFeatureEnabledView("loyalty-program", 3)); // stored under the name's version
    const auto extra = features.getFeature("extra", 2);
    ASSERT_TRUE(extra);
    EXPECT_FALSE(extra->isEnabled);
    EXPECT_EQ(extra->status, "");
    EXPECT_TRUE(announced.empty());

    m_bus->post<EventAfterProfile>();
    run();
    EXPECT_TRUE(features.isReady());
    EXPECT_EQ(announced, (Announced{{"chat", 1}, {"loyalty-program", 3}, {"extra", 2}}));
    m_bus->post<EventAfterProfile>(); // once a run
    run();
    EXPECT_EQ(announced.size(), 3u);
}

TEST_F(FeaturesServiceTest, WithoutACacheTheProfileChangesNothing) {
    FeaturesService& features = start();
    m_bus->post<EventAfterProfile>();
    run();
    EXPECT_FALSE(features.isReady());
    EXPECT_TRUE(announced.empty());
}

TEST_F(FeaturesServiceTest, LocalOverridesCountOnlyInDeveloperMode) {
    for (const bool developer : {true, false}) {
        SCOPED_TRACE(developer);
        restart();
        UIDebugSwitches::developerMode() = developer;
        m_core.writeDataFile(FeaturesService::kOverridesFile, "");
        FeaturesService& features = start();
        m_bus->post<EventLocalFeatureChange>("smart-feed", false, "disabled", "", 1);
        m_bus->post<EventLocalFeatureChange>("own-flag", true, "enabled", "{}", 1);
        run();
        EXPECT_EQ(m_core.readDataFile(FeaturesService::kOverridesFile).size() > 2, true);
        EXPECT_EQ(announced, (Announced{{"smart-feed", FeaturesService::kOverrideVersion},
                                        {"own-flag", FeaturesService::kOverrideVersion}}));
        EXPECT_EQ(features.isEnabled("smart-feed"), !developer);
        EXPECT_EQ(features.isLocallyOverridden("smart-feed"), developer);
        EXPECT_EQ(features.listFeatures().size(), developer ? 269u : 268u);

        announced.clear();
        m_bus->post<EventLocalFeatureReset>("smart-feed", 1);
        run();
        EXPECT_TRUE(features.isEnabled("smart-feed"));
        EXPECT_EQ(announced, (Announced{{"smart-feed", FeaturesService::kOverrideVersion}}));
        EXPECT_EQ(m_core.readDataFile(FeaturesService::kOverridesFile),
                  R"([{"name":"own-flag","isEnabled":true,"status":"enabled","params":"{}","version":1}])");
    }
    // Kept for the next start, in developer mode.
    restart();
    UIDebugSwitches::developerMode() = true;
    FeaturesService& features = start();
    EXPECT_TRUE(features.isEnabled("own-flag"));
    m_bus->post<EventLocalFeatureResetAll>();
    run();
    EXPECT_EQ(m_core.readDataFile(FeaturesService::kOverridesFile), "[]");
    EXPECT_EQ(announced, (Announced{{"own-flag", FeaturesService::kOverrideVersion}}));
    EXPECT_FALSE(features.isEnabled("own-flag"));
}

TEST_F(FeaturesServiceTest, PlatformTroublesTakeProfitAndRegulationFollowTheirFeatures) {
    FeaturesService& features = start();
    std::vector<std::string> troubles;
    std::vector<double> takeProfits;
    auto t =
        m_bus->subscribe<EventShowPlatformTroubles>([&](const std::string& s) { troubles.push_back(s); });
    auto p =
        m_bus->subscribe<EventSetTakeProfitValue>([&](std::int32_t, double v) { takeProfits.push_back(v); });
    auto update = [&](const std::string& name, const std::string& status, const std::string& category,
                      const std::string& params) {
        record("SOCKET feature-updated", R"({"name":")" + name + R"(","status":")" + status +
                                             R"(","version":1,"category":)" + category + R"(,"params":)" +
                                             params + "}");
        run();
    };
    update("platform-troubles", "maintenance", R"("platform-4")", "{}");
    update("platform-troubles", "disabled", R"("platform-4")", "{}");
    update("platform-troubles", "maintenance", "null", "{}");
    EXPECT_EQ(troubles, (std::vector<std::string>{"maintenance"}));
    update("default-tp-percent", "12.5", R"("platform-4")", "{}");
    update("default-tp-percent", "many", R"("platform-4")", "{}");
    update("default-tp-percent", "12.5", R"("")", "{}");
    update("default-tp-percent", "disabled", R"("platform-4")", "{}");
    EXPECT_EQ(takeProfits, (std::vector<double>{12.5, 0.0}));

    const struct {
        const char* status;
        const char* params;
        std::optional<bool> regulated;
    } cases[] = {
        {"enabled", R"({"is_regulated":false})", false},
        {"enabled", R"({"is_regulated":true})", true},
        {"enabled", R"({"is_regulated":"false"})", std::nullopt},
        {"enabled", R"("text")", std::nullopt},
        {"disabled", R"({"is_regulated":true})", std::nullopt},
    };
    for (const auto& c : cases) {
        update("dwj-user-regulation", c.status, R"("platform-4")", c.params);
        EXPECT_EQ(features.isRegulated(), c.regulated) << c.status << c.params;
    }
}

TEST_F(FeaturesServiceTest, TheProfileFallbackRunsOnceAndOnlyBeforeAList) {
    const struct {
        std::int32_t country;
        bool listFirst;
        bool cfd;
    } cases[] = {{43, false, false}, {1, false, true}, {43, true, true}};
    for (const auto& c : cases) {
        restart();
        std::optional<FeatureUser> user;
        FeaturesService& features = start([&] { return user; });
        if (c.listFirst)
            record("SOCKET features", R"({"features":[]})");
        m_bus->post<EventFullProfile>(); // no user yet: tried again later
        user = FeatureUser{c.country, false, "", ""};
        m_bus->post<EventFullProfile>();
        EXPECT_EQ(features.isEnabled("cfd-instrument"), c.cfd) << c.country;
        EXPECT_EQ(features.isEnabled("exchange-instrument"), c.country != 43 && !c.listFirst) << c.country;
        user = FeatureUser{c.country == 43 ? 1 : 43, false, "", ""};
        m_bus->post<EventFullProfile>();
        EXPECT_EQ(features.isEnabled("cfd-instrument"), c.cfd) << c.country;
    }
}

TEST_F(FeaturesServiceTest, TheUsersCountryDecidesTheListsRegionalFlags) {
    std::optional<FeatureUser> user = FeatureUser{206, false, "", ""};
    FeaturesService& features = start([&] { return user; });
    const std::string list = R"({"features":[
        {"name":"chat-vip","status":"enabled_for_uk","version":1,"category":"platform-4","params":{}},
        {"name":"webinars","status":"disabled_for_china","version":1,"category":"platform-4","params":{}}]})";
    m_bus->post<EventHTTPFeaturesReceived>(list);
    EXPECT_TRUE(features.isEnabled("chat-vip"));
    EXPECT_TRUE(features.isEnabled("webinars"));
    EXPECT_EQ(initializations, 0); // the HTTPS list does not end the features step
    user = FeatureUser{43, false, "", ""};
    m_bus->post<EventHTTPFeaturesReceived>(list);
    EXPECT_FALSE(features.isEnabled("chat-vip"));
    EXPECT_FALSE(features.isEnabled("webinars"));
}

} // namespace
