// The model over the websocket login road of the demo platform: the CQRS bridge makes the query and the
// commands, the answers reach the caches as records on the bus, and the query answers them; the feature
// flags read the signed-in user from that model.
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonText.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozFaqArticleData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozUserData.h"
#include "services/cache/VozUserSettingsData.h"
#include "services/cache/VozVipManagerContactInfoData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/commands/VozCommandTradeRoom.h"
#include "services/commands/VozCommandTrading.h"
#include "services/commands/VozCommandUser.h"
#include "services/commands/VozModelCommandX.h"
#include "services/features/FeaturesService.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/query/InstrumentTypes.h"
#include "services/query/VozModelQueryX.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace F2 {

namespace {

using services::wsapi::testing::WSAPIPlatformBench;

json::JsonValue dataFile(const std::string& name) {
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/tools/demo-platform/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::parseString(text.str());
}

TEST(VozModelQueryXPlatformTest, AfterTheLoginTheQueryAnswersTheModelAndALogoutWipesTheSession) {
    WSAPIPlatformBench bench;
    ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start";
    // Everything the road writes, at every level, for the check of personal data at the end.
    const auto level = getLogger().level();
    getLogger().set_level(spdlog::level::trace);
    test::LogCapture log;
    setTargetWebSocketUrl(bench.platform.wsApiUrl());
    auto balances = std::make_unique<cache::testing::FakeBalances>();
    balances->current = std::make_shared<BalanceRecord>(BalanceRecord{1, 1000, 0, 1, "USD", false});
    bench.registry().registerService(std::move(balances));
    bench.registry().registerService(std::make_unique<services::FeaturesService>());
    VozModelQueryX::install();
    bench.registry().registerService(std::make_unique<services::CQRSBridgeService>());
    const auto query = modelQuery();
    ASSERT_TRUE(query);
    auto* bridge = services::getService<services::ICQRSBridgeService>();
    VozModelCommandX& command = *bridge->modelCommand();
    command.setClientSessionIdSource([query] { return query->clientSessionId(); });
    std::vector<bool> logins;
    auto loggedIn = bench.bus()->subscribe<EventAuthenticated>(
        [&](bool success, const std::string&) { logins.push_back(success); });

    command.connectSocket();
    ASSERT_TRUE(bench.runUntil([] { return websocketFrontReceived(); }));
    EXPECT_EQ(websocketFront(), "demo-front-1");
    command.setOptions();
    command.performSocketLogin("demo-test-ssid");
    ASSERT_TRUE(bench.runUntil([&] { return !logins.empty(); }));
    EXPECT_TRUE(logins[0]);
    EXPECT_EQ(query->clientSessionId(), "client-" + websocketSessionId());

    // The account is moved to an office's country, which some flags are enabled for.
    bench.platform.control("POST", "/_demo/profile/changed",
                           R"({"token":"demo-test-ssid","changes":{"country_id":218}})");
    command.user().requestProfile();
    command.tradeRoom().requestCurrenciesList();
    command.tradeRoom().requestFaq();
    command.user().requestManagerContactInfo();
    ASSERT_TRUE(bench.runUntil([&] {
        return query->configurationUnchecked() && !query->currencies().empty() && !query->faqList().empty() &&
               query->vipManager();
    }));
    const json::JsonValue accounts = dataFile("accounts.json");
    const json::JsonValue& expected = accounts.get("accounts").at(0).get("profile");
    const auto user = query->configurationUnchecked();
    EXPECT_EQ(user->id, expected.get("id").asInt64());
    EXPECT_EQ(user->email, expected.get("email").asString());
    EXPECT_EQ(user->name.toUtf8(), expected.get("name").asString());
    EXPECT_EQ(query->profile()->tz, expected.get("tz").asString());
    const json::JsonValue profileData = dataFile("profile.json");
    EXPECT_EQ(query->currencies().size(), profileData.get("currencies").size());
    EXPECT_EQ(query->findCurrencyByName("IDR")->rateUsd, 63.81 / 1000000);
    EXPECT_EQ(query->findCurrencyBySymbol("€")->name, "EUR");
    EXPECT_EQ(query->faqList().size(), profileData.get("faq").size());
    EXPECT_EQ(query->vipManager()->managerName, "Sofia Marquez");
    EXPECT_EQ(query->vipManager()->managerLanguages.size(), 3u);

    // The pushes: the profile's own, a currency the user follows, the leverages of an instrument type.
    auto subscribed = [&](const std::string& name) {
        const auto names = bench.platformSubscriptions();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ASSERT_TRUE(bench.runUntil([&] { return subscribed("core.profile-changed"); }));
    bench.platform.control("POST", "/_demo/profile/changed",
                           R"({"token":"demo-test-ssid","changes":{"messages":4}})");
    ASSERT_TRUE(bench.runUntil([&] { return query->configurationUnchecked()->messages == 4; }));
    command.tradeRoom().requestCurrency("EUR");
    ASSERT_TRUE(bench.runUntil([&] { return subscribed("currency-updated"); }));
    bench.platform.control("POST", "/_demo/currencies/update", R"({"name":"EUR","rate_usd":1.2})");
    ASSERT_TRUE(bench.runUntil([&] { return query->findCurrencyByName("EUR")->rateUsd == 1.2; }));
    EXPECT_EQ(bench.push(R"({"name":"available-leverages","all":true,"msg":{"instrument_type":"forex",
        "leverages":[{"active_id":1,"regulated":[50,100,30],"unregulated":[500]}]}})"),
              1);
    ASSERT_TRUE(bench.runUntil([&] { return query->leverages(VozOptionType::Forex, 1) != nullptr; }));
    EXPECT_EQ(query->leverages(VozOptionType::Forex, 1)->leverages, (std::vector<std::int32_t>{500}));

    // The flags: the enabling rules see the user of the model.
    int initialized = 0;
    auto onInitialized = bench.bus()->subscribe<CommandFeaturesInitialized>([&] { ++initialized; });
    command.user().getFeatures(0);
    ASSERT_TRUE(bench.runUntil([&] { return initialized == 1; }));
    EXPECT_TRUE(areFeaturesReady());
    EXPECT_TRUE(isFeatureEnabled("margin-forex-instrument")) << "enabled for offices";
    EXPECT_TRUE(isFeatureEnabled("exchange-instrument")) << "enabled for the UK, offices included";
    EXPECT_FALSE(isFeatureEnabled("chat-vip"));
    EXPECT_TRUE(isInstrumentTypeAvailable(VozOptionType::ExchangeOption));
    EXPECT_FALSE(isInstrumentTypeAvailable(VozOptionType::MarginalForex)) << "no margin balance";
    ASSERT_TRUE(bench.runUntil([&] { return subscribed("feature-updated"); }));
    bench.platform.control("POST", "/_demo/features/update", R"({"name":"chat-vip","status":"enabled"})");
    ASSERT_TRUE(bench.runUntil([&] { return isFeatureEnabled("chat-vip"); }));
    // The flag that hides the big leverages of the types its params name.
    bench.platform.control("POST", "/_demo/features/update",
                           R"({"name":"hide-big-leverages","status":"enabled",
        "params":{"instruments":["forex"],"hide_leverage_threshold":100}})");
    ASSERT_TRUE(bench.runUntil([&] { return !getFeatureParams("hide-big-leverages").empty(); }));
    EXPECT_EQ(bench.push(R"({"name":"available-leverages","all":true,"msg":{"instrument_type":"forex",
        "leverages":[{"active_id":2,"unregulated":[1,50,100,500],"unregulated_default":500}]}})"),
              1);
    ASSERT_TRUE(bench.runUntil([&] { return query->leverages(VozOptionType::Forex, 2) != nullptr; }));
    const auto shown = query->hideLeverageThreshold(2, VozOptionType::Forex);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->leverages, (std::vector<std::int32_t>{1, 50, 100}));
    EXPECT_EQ(shown->defaultLeverage, 100);
    EXPECT_EQ(query->leverages(VozOptionType::Forex, 2)->defaultLeverage, 500);

    // The assets, their instrument lists and expirations.
    command.tradeRoom().requestInitializationData();
    ASSERT_TRUE(bench.runUntil([&] { return query->hasInstrumentType(VozOptionType::Turbo); }));
    ASSERT_TRUE(query->findActive(1));
    EXPECT_EQ(query->findActive(1)->ticker, "EURUSD");
    EXPECT_EQ(query->allActives().size(), 48u);
    EXPECT_TRUE(query->isInstrumentTypeOffered(VozOptionType::Turbo));
    // The best turbo assets of the demo's list, by what they pay.
    const auto top = query->topTurboActives(3);
    ASSERT_FALSE(top.empty()) << "the demo's OTC assets trade at every hour";
    EXPECT_LE(top.size(), 3u);
    for (std::size_t i = 0; i < top.size(); ++i) {
        const auto turbo = top[i]->instrumentOfType(VozOptionType::Turbo);
        EXPECT_TRUE(top[i]->hasInstrumentTradingAt(serverTimeNow().time_since_epoch().count()));
        if (i > 0)
            EXPECT_LE(turbo->profitPercent(),
                      top[i - 1]->instrumentOfType(VozOptionType::Turbo)->profitPercent());
    }
    EXPECT_FALSE(query->isInstrumentTypeOffered(VozOptionType::Cfd)) << "its list has not come";
    command.trading().requestInstruments(1, VozOptionType::Cfd, false);
    ASSERT_TRUE(bench.runUntil([&] { return query->hasInstrumentType(VozOptionType::Cfd); }));
    EXPECT_TRUE(query->isInstrumentTypeOffered(VozOptionType::Cfd));
    const auto cfds = query->activesWithInstrument(VozOptionType::Cfd);
    EXPECT_TRUE(std::any_of(cfds.begin(), cfds.end(), [](const auto& a) { return a->id == 216; }));
    const auto commodities =
        query->activesOfType(AssetCategoryId::defaultForInstrumentType(VozOptionType::Cfd, "Commodity"));
    ASSERT_FALSE(commodities.empty());
    EXPECT_TRUE(std::all_of(commodities.begin(), commodities.end(),
                            [](const auto& a) { return a->activeType == "Commodity"; }));
    EXPECT_LT(commodities.size(), cfds.size());
    command.trading().requestActiveExpirations(VozOptionType::Turbo, 1);
    ASSERT_TRUE(
        bench.runUntil([&] { return !query->futureEntries("EURUSD", VozOptionType::Turbo).empty(); }));

    bench.bus()->post<EventLogout>(false);
    bench.bus()->post<EventLogoutFinished>();
    EXPECT_TRUE(query->allActives().empty());
    EXPECT_TRUE(query->futureEntries("EURUSD", VozOptionType::Turbo).empty());
    EXPECT_FALSE(query->hasInstrumentType(VozOptionType::Turbo));
    EXPECT_FALSE(isInstrumentTypeAvailable(VozOptionType::ExchangeOption)) << "no user";
    EXPECT_TRUE(isFeatureEnabled("chat-vip")) << "the flags are not the session's";
    EXPECT_FALSE(query->configurationUnchecked());
    EXPECT_FALSE(query->profile());
    EXPECT_FALSE(query->leverages(VozOptionType::Forex, 1));
    EXPECT_EQ(query->currencies().size(), profileData.get("currencies").size());
    EXPECT_EQ(query->faqList().size(), profileData.get("faq").size());
    EXPECT_TRUE(query->vipManager() == nullptr);

    getLogger().set_level(level);
    for (const std::string& line : log.lines()) {
        for (const char* key : {"email", "last_name", "name"})
            EXPECT_EQ(line.find(expected.get(key).asString()), std::string::npos) << line;
    }

    bench.stop();
    services::CQRSBridgeService::setQueryMaker(nullptr);
    setTargetWebSocketUrl("");
}

} // namespace

} // namespace F2
