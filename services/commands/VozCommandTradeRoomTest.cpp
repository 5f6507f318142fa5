#include "services/commands/VozCommandTradeRoom.h"

#include "engine/base/ProcessValues.h"
#include "engine/json/JsonText.h"
#include "services/commands/BusCommandTexts.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/testing/CommandTestBench.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;
using F2::commands::testing::RecordedSinks;

std::string sent(const std::string& id, const std::string& msg) {
    return R"({"name":"sendMessage","request_id":")" + id + R"(","local_time":T,"msg":)" + msg + "}";
}

struct Case {
    const char* label;
    std::function<void(CommandTestBench&)> setUp;
    std::function<void(VozCommandTradeRoom&)> call;
    const char* msg; // null: nothing is sent
    std::int64_t timeoutMs = 8000;
    bool recordTraffic = true;
};

TEST(VozCommandTradeRoomTest, RequestEnvelopes) {
    auto none = [](CommandTestBench&) {};
    const Case cases[] = {
        {"initialisation, no cluster", none, [](auto& c) { c.requestInitializationData(); },
         R"({"name":"get-initialization-data","version":"3.0","body":{}})"},
        {"initialisation, cluster v2",
         [](auto& b) { b.features->enabled = {"trading-settings-cluster-bo-v2"}; },
         [](auto& c) { c.requestInitializationData(); },
         R"({"name":"get-initialization-data","version":"4.0","body":{}})"},
        {"initialisation, cluster", [](auto& b) { b.features->enabled = {"trading-settings-cluster-bo"}; },
         [](auto& c) { c.requestInitializationData(); },
         R"({"name":"get-initialization-data","version":"4.0","body":{}})"},
        {"currency", none, [](auto& c) { c.requestCurrency("EUR"); },
         R"({"name":"get-currency","version":"5.0","body":{"name":"EUR"}})", 2000},
        {"currencies", none, [](auto& c) { c.requestCurrenciesList(); },
         R"({"name":"get-currencies-list","version":"5.0","body":{}})", 2000, false},
        {"faq", none, [](auto& c) { c.requestFaq(); }, R"({"name":"get-faq","version":"1.0","body":{}})"},
        {"faq while disconnected", [](auto& b) { b.client->connected["default"] = false; },
         [](auto& c) { c.requestFaq(); }, nullptr},
        {"profile client", none, [](auto& c) { c.requestUserProfileClient(9000000000); },
         R"({"name":"get-user-profile-client","version":"1.0","body":{"user_id":9000000000}})", 8000, false},
        {"profile client of nobody", none, [](auto& c) { c.requestUserProfileClient(0); }, nullptr},
        {"users availability", none,
         [](auto& c) {
             c.requestUsersAvailability({5, 7});
         },
         R"({"name":"get-users-availability","version":"1.0","body":{"user_ids":[5,7]}})"},
        {"no users", none, [](auto& c) { c.requestUsersAvailability({}); },
         R"({"name":"get-users-availability","version":"1.0","body":{"user_ids":[]}})"},
        {"exposure of a binary option", none,
         [](auto& c) {
             c.requestActiveExposure(VozOptionType::Binary, 76, 1'700'000'000'500'000'000, "USD");
         },
         R"({"name":"get-active-exposure","version":"1.0","body":{"instrument_type":"binary-option","active_id":76,"time":1700000000,"currency":"USD"}})"},
        {"exposure of a blitz option", none,
         [](auto& c) { c.requestActiveExposure(VozOptionType::Blitz, 1, 0, "EUR"); },
         R"({"name":"get-active-exposure","version":"1.0","body":{"instrument_type":"blitz-option","active_id":1,"time":0,"currency":"EUR"}})"},
        {"no exposure of a CFD", none,
         [](auto& c) { c.requestActiveExposure(VozOptionType::Cfd, 1, 0, "EUR"); }, nullptr},
        {"availability", [](auto& b) { b.features->enabled = {"user-availability"}; },
         [](auto& c) { c.updateUserAvailability(30, 76, 1); },
         R"({"name":"update-user-availability","version":"1.1","body":{"platform_id":"140","idle_duration":30,"selected_asset_id":76,"selected_asset_type":1}})"},
        {"availability switched off", none, [](auto& c) { c.updateUserAvailability(30, 76, 1); }, nullptr},
        {"availability before the features",
         [](auto& b) {
             b.features->enabled = {"user-availability"};
             b.features->ready = false;
         },
         [](auto& c) { c.updateUserAvailability(30, 76, 1); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CommandTestBench bench;
        c.setUp(bench);
        VozCommandTradeRoom tradeRoom;
        c.call(tradeRoom);
        if (!c.msg) {
            EXPECT_TRUE(bench.wire().empty());
            continue;
        }
        ASSERT_EQ(bench.client->requests.size(), 1u);
        const auto& request = *bench.client->requests[0];
        EXPECT_EQ(bench.wire().at(0), sent(request.spec().requestId(), c.msg));
        EXPECT_EQ(request.spec().timeout(), c.timeoutMs);
        EXPECT_EQ(request.spec().retryLimit, c.timeoutMs == 8000 ? 0u : 10u);
        EXPECT_EQ(request.recordTraffic, c.recordTraffic);
    }
}

TEST(VozCommandTradeRoomTest, CurrencyUpdatesAreSubscribedOncePerName) {
    CommandTestBench bench;
    VozCommandTradeRoom tradeRoom;
    tradeRoom.requestCurrency("EUR");
    tradeRoom.requestCurrency("EUR");
    tradeRoom.requestCurrency("USD");
    EXPECT_EQ(bench.client->requests.size(), 3u);
    ASSERT_EQ(bench.client->madeSubscriptions.size(), 2u);
    const auto& spec = bench.client->madeSubscriptions[0]->spec();
    EXPECT_EQ(spec.name, "currency-updated");
    EXPECT_EQ(spec.version, "5.0");
    EXPECT_EQ(spec.routingFilters(), json::parseString(R"({"name":"EUR"})"));
}

TEST(VozCommandTradeRoomTest, ArticleListGoesOverTheHttpApi) {
    CommandTestBench bench;
    const std::string scheme = apiScheme();
    const std::string host = apiHost();
    setApiScheme("http:");
    setApiHost("127.0.0.1:8443");
    VozCommandTradeRoom tradeRoom;
    RecordedSinks sinks;
    tradeRoom.setSinks(sinks.sinks());
    tradeRoom.requestArticleList("news");
    tradeRoom.requestArticleList("");
    setApiScheme(scheme);
    setApiHost(host);
    ASSERT_EQ(sinks.api.size(), 2u);
    EXPECT_EQ(sinks.api[0]->name, "api/article/list");
    EXPECT_EQ(sinks.api[0]->data, "alias=news");
    EXPECT_EQ(sinks.api[0]->format, "POST");
    EXPECT_EQ(sinks.api[0]->destination, "http://127.0.0.1:8443/");
    EXPECT_EQ(sinks.api[0]->recipient, "http://127.0.0.1:8443/api/article/list");
    EXPECT_EQ(sinks.api[1]->data, "");
    EXPECT_TRUE(bench.wire().empty());
}

TEST(VozCommandTradeRoomTest, ResubscribingSendsLegacyTextsThenDesiredSubscriptions) {
    CommandTestBench bench;
    VozCommandTradeRoom tradeRoom;
    RecordedSinks sinks;
    tradeRoom.setSinks(sinks.sinks());
    tradeRoom.legacySubscriptions = {
        {"subscribeMessage", "candle-generated", R"({"active_id":1})", true, false},
        {"subscribeMessage", "old", "", false, false},
        {"setOptions", "quotes", "", true, true},
    };
    tradeRoom.subscribeEvent("chat-typing", "", "1.0", "");
    bench.client->madeSubscriptions[0]->setStatus(services::wsapi::IWSAPISubscription::Inactive);
    tradeRoom.resubscribeAll();
    ASSERT_EQ(sinks.socketDirect.size(), 2u);
    EXPECT_EQ(sinks.socketDirect[0]->name, "subscribeMessage");
    EXPECT_EQ(sinks.socketDirect[0]->data, R"({ "event": "candle-generated", "params":{"active_id":1} })");
    EXPECT_EQ(sinks.socketDirect[0]->format, "json/SockJS");
    EXPECT_EQ(sinks.socketDirect[1]->data, R"({ "name": "quotes", "version": "1.0" })");
    EXPECT_EQ(bench.client->madeSubscriptions[0]->resubscribeCount, 1);
}

} // namespace
