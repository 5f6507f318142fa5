// The settings over the websocket login road of the demo platform: loaded after the login, mirrored per
// account in the data folder, restored from there when the platform fails, and the user logged out when
// neither has them; saves reach the platform only when asked for.
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/FileSystem.h"
#include "engine/json/JsonText.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/VozUserData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/commands/VozCommandUser.h"
#include "services/commands/VozModelCommandX.h"
#include "services/features/FeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/query/VozModelQueryX.h"
#include "services/settings/UserSettingsEvents.h"
#include "services/settings/UserSettingsService.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace F2::services {

namespace {

namespace fs = std::filesystem;
using wsapi::testing::WSAPIPlatformBench;

json::JsonValue object(const std::string& text) {
    return json::parseString(text);
}

class UserSettingsPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start";
        home = fs::temp_directory_path() / ("zr-settings-road-" + std::to_string(::getpid()));
        fs::create_directories(home);
        environment.set("XDG_DATA_HOME", home.string());
        setTargetWebSocketUrl(bench.platform.wsApiUrl());
        // The settings are asked for once the balances are known.
        auto balances = std::make_unique<cache::testing::FakeBalances>();
        balances->current = std::make_shared<BalanceRecord>(BalanceRecord{1, 1000, 0, 1, "USD", false});
        bench.registry().registerService(std::move(balances));
        bench.registry().registerService(std::make_unique<FeaturesService>());
        VozModelQueryX::install();
        bench.registry().registerService(std::make_unique<CQRSBridgeService>());
        bench.registry().registerService(std::make_unique<UserSettingsService>());
        settings = getService<IUserSettingsService>();
        query = getService<ICQRSBridgeService>()->modelQuery();
        command = getService<ICQRSBridgeService>()->modelCommand();
        command->setClientSessionIdSource([q = query] { return q->clientSessionId(); });
        received = bench.bus()->subscribe<EventUserConfigReceived>([this] { ++configsReceived; });
        logouts = bench.bus()->subscribe<EventLogout>([this](bool flag) { loggedOut.push_back(flag); });
        authenticated = bench.bus()->subscribe<EventAuthenticated>(
            [this](bool success, const std::string&) { logins.push_back(success); });
        command->connectSocket();
        ASSERT_TRUE(bench.runUntil([] { return websocketFrontReceived(); }));
        command->setOptions();
    }
    void TearDown() override {
        received.reset();
        logouts.reset();
        authenticated.reset();
        command.reset();
        query.reset();
        bench.stop();
        CQRSBridgeService::setQueryMaker(nullptr);
        setTargetWebSocketUrl("");
        fs::remove_all(home);
    }

    // Signs in with the token, waits for the profile, and asks for the settings as the balances side does.
    void signIn(const std::string& token, std::int64_t id) {
        const std::size_t before = logins.size();
        command->performSocketLogin(token);
        ASSERT_TRUE(bench.runUntil([&] { return logins.size() > before; }));
        ASSERT_TRUE(logins.back());
        command->user().requestProfile();
        ASSERT_TRUE(
            bench.runUntil([&] { return query->configuration() && query->configuration()->id == id; }));
        bench.bus()->post<EventRequestUserSettings>();
    }
    void signOut() {
        bench.bus()->post<EventLogout>(false);
        bench.bus()->post<EventLogoutFinished>();
        bench.bus()->post<EventAfterLogout>();
    }
    std::size_t setRequests() { return bench.received("set-user-settings").size(); }
    json::JsonValue mirror() {
        const auto bytes = loadFile((home / "Zurered" / "settings.cfg").string());
        return json::parseString(std::string(bytes.begin(), bytes.end()));
    }
    json::JsonValue platformSections() {
        return json::parseString(bench.platform.control("GET", "/_demo/user-settings"));
    }

    WSAPIPlatformBench bench;
    test::ScopedEnvironment environment;
    fs::path home;
    IUserSettingsService* settings = nullptr;
    std::shared_ptr<VozModelQueryX> query;
    std::shared_ptr<VozModelCommandX> command;
    std::shared_ptr<MVMessageHandlerBase> received, logouts, authenticated;
    int configsReceived = 0;
    std::vector<bool> loggedOut;
    std::vector<bool> logins;
};

TEST_F(UserSettingsPlatformTest, LoadedMirroredRestoredPerAccountAndSavedOnlyWhenAsked) {
    bench.platform.control("POST", "/_demo/user-settings", R"({"reset":true,"omit":["privacy-settings"],
        "sections":{"7":[{"name":"traderoom_gl_welcome","version":1,"config":{"stakeHintShown":true}},
                         {"name":"traderoom_gl_common","version":4,"config":{"theme":"dark"}}]}})");

    // Account 7: its sections, the defaults of the one left out and of the empty ones, and the mirror.
    signIn("demo-test-ssid", 7);
    ASSERT_TRUE(bench.runUntil([&] { return configsReceived == 1; }));
    ASSERT_TRUE(settings->getWelcomeSettings());
    EXPECT_TRUE(settings->getWelcomeSettings()->stakeHintShown);
    EXPECT_EQ(settings->getCommonSettings()->theme, "dark");
    ASSERT_TRUE(settings->getPrivacySettings()) << "left out of the answer";
    EXPECT_TRUE(settings->getPrivacySettings()->allow_share_chosen_asset);
    ASSERT_TRUE(settings->getFavAssetsSettings()) << "delivered empty";
    const json::JsonValue written = mirror();
    const json::JsonValue& entries = written.get("users").get("7").get("configs");
    ASSERT_TRUE(entries.isArray());
    EXPECT_EQ(entries.at(1).get("name").asString(), "traderoom_gl_welcome");
    EXPECT_EQ(entries.at(1).get("config").get("stakeHintShown"), json::JsonValue(true));
    const auto loaded = settings->getWelcomeSettings();

    // Setters send nothing; each save of a change sends it once.
    settings->setHighRiskAccepted(true);
    auto common = std::make_shared<UserCommonSettingsData>(*settings->getCommonSettings());
    common->theme = "light";
    settings->setCommonSettings(common);
    bench.advance(10);
    EXPECT_EQ(setRequests(), 0u);
    EXPECT_TRUE(settings->saveWelcomeSettings());
    EXPECT_TRUE(settings->saveCommonSettings());
    EXPECT_FALSE(settings->saveCommonSettings());
    ASSERT_TRUE(bench.runUntil([&] { return setRequests() == 2; }));
    ASSERT_TRUE(bench.runUntil([&] {
        return platformSections().get("sections").get("7").size() == 2 &&
               platformSections().get("sections").get("7").at(1).get("config").get("theme") ==
                   json::JsonValue("light");
    }));
    const json::JsonValue sent = object(bench.received("set-user-settings").at(1));
    EXPECT_EQ(sent.get("msg").get("body").get("version").asInt(), 4);
    EXPECT_EQ(sent.get("msg").get("body").get("client_id").asString(), settings->clientId());

    // A drawings section is asked for on its own; the platform has none yet, then the saved one.
    std::vector<std::int32_t> drawings;
    auto onDrawings =
        bench.bus()->subscribe<EventConfigDrawingsReceived>([&](std::int32_t id) { drawings.push_back(id); });
    settings->requestDrawingsAssetConfig(15);
    ASSERT_TRUE(bench.runUntil([&] { return drawings.size() == 1; }));
    EXPECT_EQ(drawings[0], 15);
    EXPECT_FALSE(settings->getDrawingsAssetConfig(15));
    auto drawn = std::make_shared<UserDrawingsAssetConfigData>();
    drawn->data.push_back(
        {"trend", 1, {VizEvodFigureData{3, 1.5f, 0xff0000u, false, true, {{1700000000000.0, 1.25}}}}});
    settings->setDrawingsAssetConfig(15, drawn);
    EXPECT_TRUE(settings->saveDrawingsAssetConfig(15));
    EXPECT_FALSE(settings->saveDrawingsAssetConfig(16));
    ASSERT_TRUE(bench.runUntil([&] { return setRequests() == 3; }));
    settings->setDrawingsAssetConfig(15, nullptr);
    settings->requestDrawingsAssetConfig(15);
    ASSERT_TRUE(bench.runUntil([&] { return drawings.size() == 2; }));
    ASSERT_TRUE(settings->getDrawingsAssetConfig(15));
    EXPECT_EQ(*settings->getDrawingsAssetConfig(15), *drawn);
    EXPECT_EQ(settings->getDrawingsAssetConfig(15)->data[0].figures[0].p[0].x, 1700000000000.0)
        << "a point's time comes back in milliseconds";

    // A delayed save still waiting at the logout is sent for the account that is ending.
    auto fee = std::make_shared<YearlyFeeConfigurationData>();
    fee->yearlyFeeLong["EURUSD"] = dvcalc::BigDecimal::fromString("0.25");
    settings->setYearlyFeeConfiguration(fee);
    settings->scheduleYearlyFeeConfigurationSave(240000);
    EXPECT_EQ(setRequests(), 3u);

    // Account 8 while the platform fails: the mirror has nothing of it, so it is logged out, and it never
    // sees account 7's sections.
    signOut();
    ASSERT_TRUE(bench.runUntil([&] { return setRequests() == 4; }));
    ASSERT_TRUE(bench.runUntil([&] { return platformSections().get("sections").get("7").size() == 4; }));
    EXPECT_FALSE(settings->getYearlyFeeConfiguration());
    bench.platform.control("POST", "/_demo/user-settings", R"({"fail_get":true})");
    signIn("demo-test-ssid-2", 8);
    ASSERT_TRUE(bench.runUntil([&] { return !loggedOut.empty() && loggedOut.back(); }));
    EXPECT_EQ(configsReceived, 1);
    EXPECT_FALSE(settings->getWelcomeSettings());
    EXPECT_FALSE(settings->getCommonSettings());
    EXPECT_FALSE(settings->getPrivacySettings());

    // Account 7 again while the platform fails: its mirror (as of its last login) comes back, and a save
    // sends what came only from the mirror.
    signOut();
    loggedOut.clear();
    signIn("demo-test-ssid", 7);
    ASSERT_TRUE(bench.runUntil([&] { return configsReceived == 2; }));
    ASSERT_TRUE(settings->getWelcomeSettings());
    EXPECT_EQ(*settings->getWelcomeSettings(), *loaded);
    EXPECT_TRUE(loggedOut.empty());
    EXPECT_TRUE(settings->saveWelcomeSettings());
    ASSERT_TRUE(bench.runUntil([&] { return setRequests() == 5; }));

    // Account 8 with the platform back: its own (empty) sections only.
    signOut();
    bench.platform.control("POST", "/_demo/user-settings", R"({"fail_get":false,"omit":[]})");
    signIn("demo-test-ssid-2", 8);
    ASSERT_TRUE(bench.runUntil([&] { return configsReceived == 3; }));
    EXPECT_EQ(*settings->getWelcomeSettings(), UserWelcomeSettingsData{});
    EXPECT_EQ(mirror().get("users").size(), 2u);
    EXPECT_EQ(mirror().get("users").get("7").get("configs").at(1).get("config").get("highRiskAccepted"),
              json::JsonValue(false))
        << "what account 7 had at its last successful login";
}

} // namespace

} // namespace F2::services
