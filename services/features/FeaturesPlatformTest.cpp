// The feature flags against the demo platform: the list that the websocket login leads to, the enabling
// rules for the signed-in account, the stores on disk, a live "feature-updated" push through the real
// websocket client, and the HTTPS list with its identity.
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonText.h"
#include "engine/text/Timer.h"
#include "engine/ui/element/UIEnvironment.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommandUser.h"
#include "services/commands/VozModelCommandX.h"
#include "services/commands/testing/PlatformHttp.h"
#include "services/features/FeaturesRequest.h"
#include "services/features/FeaturesService.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/WSAPIService.h"
#include "services/wsapi/WebsocketSession.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using services::FeaturesService;

constexpr const char* kTestSsid = "demo-test-ssid";

std::string unquoted(const std::string& raw) {
    return raw.size() > 2 && raw.front() == '"' && raw.back() == '"' ? raw.substr(1, raw.size() - 2)
                                                                     : std::string();
}

class FeaturesPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        ASSERT_TRUE(m_core.ensureDataFolder());
        m_core.setStageTickForTesting([](int) {});
        m_core.setLocalStorage(std::make_unique<LocalStorage>(m_core.dataFolder() + LocalStorage::fileName));
        UIDebugSwitches::developerMode() = true;
        m_http = std::make_unique<commands::testing::PlatformHttp>(m_core);
        ASSERT_TRUE(platform().isRunning()) << "the demo platform did not start";
        platform().control("POST", "/_demo/wsapi", R"({"time_sync":"silent"})");
        setTargetWebSocketUrl(platform().wsApiUrl());
        setWebsocketSessionId("");

        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        registry->registerService(std::make_unique<services::wsapi::WSAPIService>());
        m_bus = registry->get<services::IMessageQueueService>()->queue();
        m_core.setMessageQueue(m_bus);
        m_core.setServiceRegistry(std::move(registry));
        startFeatures();

        // What the profile cache does with the session's messages and the profile.
        m_bus->setDataHandler("SOCKET front", [this](const std::shared_ptr<const MVMessageData>& record) {
            setWebsocketFront(unquoted(record->data));
            setWebsocketFrontReceived(true);
            ++m_fronts;
        });
        m_bus->setDataHandler("SOCKET authenticated",
                              [this](const std::shared_ptr<const MVMessageData>& record) {
                                  m_authenticated = record->data == "true";
                              });
        m_bus->setDataHandler("SOCKET profile", [this](const std::shared_ptr<const MVMessageData>& record) {
            const json::JsonValue profile = json::parseString(record->data).get("result");
            if (profile.isObject())
                m_user = FeatureUser{
                    profile.get("country_id").toInt(0), profile.get("is_vip_group").toBool(false),
                    profile.get("user_group").toString(""), profile.get("user_circle").toString("")};
        });
        m_changes = m_bus->subscribe<EventFeatureChange>(
            [this](const std::string& name, std::int32_t version) { announced.emplace_back(name, version); });
        m_takeProfit =
            m_bus->subscribe<EventSetTakeProfitValue>([this](std::int32_t, double v) { takeProfit = v; });
        m_model = std::make_unique<VozModelCommandX>(m_bus);
    }
    void TearDown() override {
        m_model.reset();
        m_core.releaseServiceRegistry();
        m_core.setMessageQueue(nullptr);
        m_http.reset();
        setTargetWebSocketUrl("");
        UIDebugSwitches::developerMode() = false;
    }

    FeaturesService& startFeatures() {
        if (m_features)
            services::applicationRegistry()->unregisterService(m_features);
        auto service = std::make_unique<FeaturesService>([this] { return m_user; });
        m_features = service.get();
        services::applicationRegistry()->registerService(std::move(service));
        return *m_features;
    }
    F2::testing::DemoPlatform& platform() { return m_http->platform; }
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        m_core.processFrame();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (auto task = m_bus->incoming().waitPopFor(std::chrono::milliseconds(10)))
                (*task)();
            m_core.processFrame();
        }
        return true;
    }
    // The websocket login and the profile, as the main controller runs them before it asks for the list.
    bool signIn() {
        m_model->connectSocket();
        if (!runUntil([&] { return m_fronts > 0; }))
            return false;
        m_model->setOptions();
        m_model->performSocketLogin(kTestSsid);
        if (!runUntil([&] { return m_authenticated; }))
            return false;
        m_model->user().requestProfile();
        return runUntil([&] { return m_user.has_value(); });
    }
    bool subscribedToUpdates() {
        return runUntil([&] {
            return platform().control("GET", "/_demo/wsapi/subscriptions").find("feature-updated") !=
                   std::string::npos;
        });
    }
    std::size_t announcementsOf(const std::string& name) const {
        return static_cast<std::size_t>(std::count_if(announced.begin(), announced.end(),
                                                      [&](const auto& pair) { return pair.first == name; }));
    }

    std::vector<std::pair<std::string, std::int32_t>> announced;
    double takeProfit = -1;
    test::TempDir m_home;
    AppCoreWindows m_core;
    std::unique_ptr<commands::testing::PlatformHttp> m_http;
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    FeaturesService* m_features = nullptr;
    std::unique_ptr<VozModelCommandX> m_model;
    std::optional<FeatureUser> m_user;
    int m_fronts = 0;
    bool m_authenticated = false;
    std::shared_ptr<MVMessageHandlerImpl<EventFeatureChange>> m_changes;
    std::shared_ptr<MVMessageHandlerImpl<EventSetTakeProfitValue>> m_takeProfit;
};

TEST_F(FeaturesPlatformTest, TheListFollowsTheRulesTheStoresAndALivePush) {
    ASSERT_TRUE(signIn());
    EXPECT_EQ(m_user->countryId, 194);
    int initialized = 0;
    auto onInitialized = m_bus->subscribe<CommandFeaturesInitialized>([&] { ++initialized; });
    m_model->user().getFeatures(0);
    ASSERT_TRUE(runUntil([&] { return initialized == 1; }));
    m_bus->processTasks();
    FeaturesService& features = *m_features;
    EXPECT_TRUE(areFeaturesReady());

    // The account's country (194) is neither the UK group's nor an office's, nor China.
    const struct {
        const char* name;
        bool enabled;
    } expected[] = {
        {"chat", true},                           // enabled
        {"chat-vip", false},                      // disabled
        {"blitz-instrument", true},               // enabled_on
        {"exchange-instrument", false},           // enabled_for_uk
        {"fx-options-instrument", true},          // disabled_for_china
        {"margin-forex-instrument", false},       // enabled_for_office
        {"price-alerts", true},                   // enabled_new, on for any status but "disabled"
        {"smart-feed", false},                    // disabled
        {"webinars", true},                       // enabled_welcome
        {"trading-settings-cluster-bo-v2", true}, // enabled_off
        {"islamic-account", true},                // islamic-fxoption
        {"promo-centre", false},                  // enabled_for_group, another group
        {"tickets", false},                       // not listed: the default
        {"faq", true},                            // not listed: the default
    };
    for (const auto& e : expected)
        EXPECT_EQ(isFeatureEnabled(e.name), e.enabled) << e.name;
    EXPECT_TRUE(isFeatureStatusEnabledNew("price-alerts"));
    EXPECT_TRUE(isFeatureStatusEnabledOn("blitz-instrument"));
    EXPECT_EQ(getFeatureParams("blitz-instrument"), R"({"expirations":[5,10,15,30,60]})");
    EXPECT_TRUE(isFeatureEnabledView("loyalty-program", 3));
    EXPECT_TRUE(isInstrumentTypeEnabled(19));
    EXPECT_FALSE(isInstrumentTypeEnabled(18));
    EXPECT_EQ(features.isRegulated(), std::optional<bool>(false));
    EXPECT_EQ(takeProfit, 10.0);
    EXPECT_EQ(announcementsOf("chat"), 1u);
    EXPECT_EQ(features.identity(), "demo-identity-7");
    LocalStorage& storage = *AppCoreCommon::localStorage();
    EXPECT_EQ(storage.getValue(FeaturesService::kIdentityKey), "demo-identity-7");
    EXPECT_NE(storage.getValue(FeaturesService::kCacheKey)
                  .find(R"({"name":"blitz-instrument","isEnabled":true,"status":"enabled_on",)"),
              std::string::npos);

    // A developer's override wins while developer mode is on, and is kept in the data folder.
    m_bus->post<EventLocalFeatureChange>("exchange-instrument", true, "enabled", "", 1);
    EXPECT_TRUE(isFeatureEnabled("exchange-instrument"));
    EXPECT_NE(m_core.readDataFile(FeaturesService::kOverridesFile).find("exchange-instrument"),
              std::string::npos);

    // The platform changes a flag: the push reaches the service through the websocket client.
    ASSERT_TRUE(subscribedToUpdates());
    announced.clear();
    platform().control("POST", "/_demo/features/update", R"({"name":"chat-vip","status":"enabled"})");
    ASSERT_TRUE(runUntil([&] { return isFeatureEnabled("chat-vip"); }));
    m_bus->processTasks();
    EXPECT_EQ(announced, (decltype(announced){{"chat-vip", 1}}));

    // A malformed push changes nothing and is logged; the push after it is read.
    test::LogCapture log;
    platform().control(
        "POST", "/_demo/wsapi/push",
        R"({"name":"feature-updated","msg":{"name":"chat-vip","status":"disabled","version":1,)"
        R"("category":"platform-4"}})");
    platform().control("POST", "/_demo/features/update", R"({"name":"tickets","status":"enabled"})");
    ASSERT_TRUE(runUntil([&] { return isFeatureEnabled("tickets"); }));
    EXPECT_TRUE(isFeatureEnabled("chat-vip"));
    EXPECT_TRUE(log.hasError("feature-updated ignored"));
}

TEST_F(FeaturesPlatformTest, ANewRunStartsFromTheCacheAndTheHttpsListRenewsAStaleIdentity) {
    ASSERT_TRUE(signIn());
    m_model->user().getFeatures(0);
    ASSERT_TRUE(runUntil([&] { return areFeaturesReady(); }));
    ASSERT_TRUE(subscribedToUpdates());
    platform().control("POST", "/_demo/features/update", R"({"name":"tickets","status":"enabled"})");
    ASSERT_TRUE(runUntil([&] { return isFeatureEnabled("tickets"); }));

    // The next start: the cached table stands in, and becomes the answer once the profile is there.
    FeaturesService& again = startFeatures();
    EXPECT_FALSE(again.isReady());
    EXPECT_TRUE(again.isEnabled("tickets"));
    EXPECT_FALSE(again.isEnabled("exchange-instrument"));
    EXPECT_EQ(again.identity(), "demo-identity-7");
    m_bus->post<EventAfterProfile>();
    EXPECT_TRUE(again.isReady());

    // The HTTPS list: an identity the platform no longer knows is dropped and the list asked for again.
    // Without the socket the change reaches the client only through that list.
    m_model->disconnectSocket();
    ASSERT_TRUE(runUntil([&] {
        return platform().control("GET", "/_demo/wsapi/subscriptions").find("feature-updated") ==
               std::string::npos;
    }));
    AppCoreCommon::localStorage()->setValue(FeaturesService::kIdentityKey, "stale-identity");
    platform().control("POST", "/_demo/features/update", R"({"name":"tickets","status":"disabled"})");
    test::LogCapture log;
    // The list is asked for again after a delay, on a timer.
    m_core.setStageTickForTesting([](int stage) { Timer::tick(stage); });
    requestFeatures();
    ASSERT_TRUE(runUntil([&] { return !again.isEnabled("tickets"); }));
    EXPECT_TRUE(log.hasError("/api/v2/features failed: 404"));
    EXPECT_TRUE(log.hasError("Reset features identity!"));
    EXPECT_EQ(again.identity().rfind("demo-identity-anon-", 0), 0u);
    EXPECT_EQ(AppCoreCommon::localStorage()->getValue(FeaturesService::kIdentityKey), again.identity());
    const auto asked = platform().requests("/api/v2/features");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].query, "category=platform-4&identity=stale-identity");
    EXPECT_EQ(asked[1].query, "category=platform-4");

    // After a push, the list is posted again without a request: the flags fall back to it.
    m_bus->post<EventMVMessage>(makeCacheMessage(
        "1", "SOCKET feature-updated",
        R"({"name":"tickets","status":"enabled","version":1,"category":"platform-4","params":{}})", 2000, {},
        nullptr));
    ASSERT_TRUE(again.isEnabled("tickets"));
    repostCachedFeatures();
    ASSERT_TRUE(runUntil([&] { return !again.isEnabled("tickets"); }));
    EXPECT_EQ(platform().requests("/api/v2/features").size(), 2u);
}

} // namespace
