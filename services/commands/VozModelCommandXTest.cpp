#include "services/commands/VozModelCommandX.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/json/JsonText.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommandChat.h"
#include "services/commands/VozCommandTradeRoom.h"
#include "services/commands/VozCommandUser.h"
#include "services/commands/testing/CommandTestBench.h"
#include "services/commands/testing/PlatformHttp.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"

#include <future>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;
using F2::commands::testing::PlatformHttp;
using services::wsapi::Message;

using Records = std::vector<std::shared_ptr<const MVMessageData>>;

class VozModelCommandXTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = std::make_unique<VozModelCommandX>(bench.bus());
        model->setClockForTesting([this] { return now; });
    }
    void TearDown() override { model.reset(); }

    // Keeps the records the bus hands to the data handler of `name`.
    Records& watch(const std::string& name) {
        Records& records = m_seen[name];
        bench.bus()->setDataHandler(name, [&records](const std::shared_ptr<const MVMessageData>& record) {
            records.push_back(record);
        });
        return records;
    }

    CommandTestBench bench;
    std::unique_ptr<VozModelCommandX> model;
    std::int64_t now = 1'000'000'000'000;

private:
    std::map<std::string, Records> m_seen;
};

// The transports against the demo platform, which answers each API path with what it received.
class VozModelCommandXHttpTest : public VozModelCommandXTest {
protected:
    PlatformHttp http{bench.core};
};

TEST_F(VozModelCommandXHttpTest, ApiRequestsAndTheirAnswersReachTheModel) {
    Records& requests = watch("api/ticket/list");
    Records& answers = watch("ANSWER api/ticket/list");
    Records logged;
    model->setMessageLog(
        [&](const std::shared_ptr<const MVMessageData>& record) { logged.push_back(record); });
    model->user().requestTicketList();
    EXPECT_EQ(logged.size(), 1u);
    ASSERT_TRUE(PlatformHttp::drainUntil(*bench.bus(), [&] { return !answers.empty(); }));

    ASSERT_EQ(requests.size(), 1u);
    const json::JsonValue answer = json::parseString(answers[0]->data);
    EXPECT_EQ(answer.get("result").get("path").asString(), "/api/ticket/list");
    EXPECT_EQ(answer.get("result").get("method").asString(), "POST");
    EXPECT_EQ(answers[0]->responseCode, 2000u);
    EXPECT_EQ(answers[0]->id, requests[0]->id);
    EXPECT_EQ(answers[0]->recipient, "cache");
    const auto received = http.platform.requests("/api/");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
}

struct TransportCase {
    const char* label;
    bool plain; // the plain GET transport, else the API transport
    std::function<std::shared_ptr<const MVMessageData>(const std::string& base)> record;
    const char* method; // null: not sent
    const char* path;
    const char* query;
    const char* body;
};

TEST_F(VozModelCommandXHttpTest, AddressesAndMethods) {
    const auto get = [](const std::string& path, const std::string& data, const std::string& base) {
        return makeHttpPostRecord(path, data, base, {{"X-Probe", "1"}})->withFormat("GET");
    };
    const TransportCase cases[] = {
        {"API GET: the data is the query", false,
         [&](const std::string& base) { return get("api/support/phones", "country_id=7&locale_id=2", base); },
         "GET", "/api/support/phones", "country_id=7&locale_id=2", ""},
        {"plain GET: the data follows a slash", true,
         [&](const std::string& base) { return get("api/support/phones", "country_id=7", base); }, "GET",
         "/api/support/phones/country_id=7", "", ""},
        {"API POST", false,
         [](const std::string& base) {
             return makeHttpPostRecord("api/profile/settings", "tz=UTC&lang=de", base, {});
         },
         "POST", "/api/profile/settings", "", "tz=UTC&lang=de"},
        {"a full address in the name", false,
         [](const std::string& base) {
             return makeHttpPostRecord(base + "api/manager/rate", "score=5", "", {});
         },
         "POST", "/api/manager/rate", "", "score=5"},
        {"no base: the API base", false,
         [](const std::string&) { return makeHttpPostRecord("api/ticket/list", "", "", {}); }, "POST",
         "/api/ticket/list", "", ""},
        {"plain POST is not sent", true,
         [](const std::string& base) { return makeHttpPostRecord("api/ticket/list", "a=1", base, {}); },
         nullptr, "", "", ""},
    };
    const std::string base = http.platform.url("/");
    for (const TransportCase& c : cases) {
        SCOPED_TRACE(c.label);
        http.platform.clearLog();
        const auto record = c.record(base);
        Records& toModel = watch(record->name);
        Records& answers = watch("ANSWER " + record->name);
        toModel.clear();
        answers.clear();
        if (c.plain)
            model->sendHttpGet(record);
        else
            model->sendApiRequest(record);
        bench.bus()->processTasks();
        EXPECT_EQ(toModel.size(), 1u);
        if (!c.method) {
            EXPECT_TRUE(answers.empty());
            EXPECT_TRUE(http.platform.requests("/api/").empty());
            continue;
        }
        ASSERT_TRUE(PlatformHttp::drainUntil(*bench.bus(), [&] { return !answers.empty(); }));
        const auto received = http.platform.requests("/api/");
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, c.method);
        EXPECT_EQ(received[0].path, c.path);
        EXPECT_EQ(received[0].query, c.query);
        EXPECT_EQ(received[0].body, c.body);
        EXPECT_EQ(received[0].header("X-Probe"), record->arguments.empty() ? "" : "1");
    }
}

TEST(CommandEndpointsTest, OwnAndForeignHosts) {
    const std::string scheme = apiScheme();
    const std::string host = apiHost();
    setApiScheme("https:");
    setApiHost("api.example.test:8443");
    setCommandEndpoints({"", "https://auth.example.test/", "https://billing.example.test/"});
    EXPECT_EQ(apiBaseUrl(), "https://api.example.test:8443/");
    EXPECT_FALSE(isForeignHost("https://api.example.test/api/x"));
    EXPECT_FALSE(isForeignHost("https://auth.example.test/login"));
    EXPECT_FALSE(isForeignHost("http://billing.example.test:80/"));
    EXPECT_TRUE(isForeignHost("https://cdn.example.test/image.png"));
    EXPECT_EQ(statisticsBaseUrl(), "https://api.example.test:8443/");
    EXPECT_EQ(websocketHost(), "api.example.test");
    setTargetWebSocketUrl("wss://ws.example.test/echo/websocket");
    EXPECT_EQ(websocketHost(), "ws.example.test");
    setTargetWebSocketUrl("");
    setCommandEndpoints({});
    setApiScheme(scheme);
    setApiHost(host);
}

TEST_F(VozModelCommandXTest, ServerMessagesOfTheDefaultChannelAreMirrored) {
    Records& profiles = watch("SOCKET profile");
    const std::string frame =
        R"({"name":"profile","request_id":"12","status":2000,"msg":{"user_id":7},"session":"abc"})";
    const Message message = Message::fromText(frame.c_str(), frame.size());
    bench.bus()->post<services::WSAPIEventReceived>("default", message);
    bench.bus()->post<services::WSAPIEventReceived>("quotes", message);
    bench.bus()->processTasks();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->data, R"({"user_id":7})");
    EXPECT_EQ(profiles[0]->id, "12");
    EXPECT_EQ(profiles[0]->responseCode, 2000u);
    EXPECT_EQ(profiles[0]->arguments, (MVMessageData::Arguments{{"session", "\"abc\""}}));
}

TEST_F(VozModelCommandXTest, RawMessagesGoToTheModelAndTheSocket) {
    Records& toModel = watch("subscribeMessage");
    model->tradeRoom().legacySubscriptions = {{"subscribeMessage", "e", "", true, false}};
    model->tradeRoom().resubscribeAll();
    bench.bus()->processTasks();
    ASSERT_EQ(toModel.size(), 1u);
    EXPECT_EQ(toModel[0]->data, "e");
    ASSERT_EQ(bench.wire().size(), 1u);
    const json::JsonValue sent = json::parseString(bench.wire()[0]);
    EXPECT_EQ(sent.get("name").asString(), "subscribeMessage");
    EXPECT_EQ(sent.get("request_id").asString(), toModel[0]->id);
    EXPECT_EQ(sent.get("msg").asString(), "e");
}

TEST_F(VozModelCommandXTest, TheCommandsShareOneSubscriptionList) {
    model->chat().subscribeChatTyping();
    model->user().subscribeEvent("chat-typing", "", "1.0", "");
    EXPECT_EQ(bench.client->madeSubscriptions.size(), 1u);
}

TEST_F(VozModelCommandXTest, ReconnectDelaysGrowWithTheLosses) {
    setWebsocketFront("front-3");
    setWebsocketSessionId("session-3");
    setWebsocketFrontReceived(true);
    for (std::int64_t expected : {2000, 2000, 2000, 2000, 2500}) {
        bench.bus()->post<services::WSAPISocketDisconnected>("default", nullptr);
        EXPECT_EQ(model->reconnectTimer().interval(), expected);
        EXPECT_TRUE(model->reconnectTimer().isRunning());
    }
    EXPECT_EQ(model->lossCount(), 5u);
    // The session is no longer confirmed, but its values stay.
    EXPECT_FALSE(websocketFrontReceived());
    EXPECT_EQ(websocketFront(), "front-3");
    EXPECT_EQ(websocketSessionId(), "session-3");

    bench.bus()->post<services::WSAPISocketDisconnected>("quotes", nullptr);
    EXPECT_EQ(model->lossCount(), 5u);
    bench.bus()->post<services::WSAPISocketConnected>("default");
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_FALSE(model->reconnectTimer().isRunning());
}

TEST_F(VozModelCommandXTest, ACloseOnPurposeIsNoLoss) {
    model->disconnectSocket();
    EXPECT_FALSE(bench.client->isConnected("default"));
    bench.bus()->post<services::WSAPISocketDisconnected>("default", nullptr);
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_FALSE(model->reconnectTimer().isRunning());
}

TEST_F(VozModelCommandXTest, TheLossIsReportedOnceTheProfileIsBack) {
    // The connectivity check asks a port where nothing listens: the internet is out of reach.
    core::http::curl::CurlRequestManager::Options options;
    options.connectivityProbeUrls = {"http://127.0.0.1:1/"};
    bench.core.setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>(std::move(options)));
    std::vector<VozAnalyticEvent> reported;
    auto handler =
        bench.bus()->subscribe<EventAnalytics>([&](const VozAnalyticEvent& e) { reported.push_back(e); });
    bench.bus()->post<services::WSAPISocketDisconnected>("default", nullptr);
    // Callers of one check share it and are answered in turn: this answer comes after the model's.
    std::promise<bool> checked;
    AppContext::requestManager()->checkConnectivity([&](bool reachable) { checked.set_value(reachable); });
    EXPECT_FALSE(checked.get_future().get());
    EXPECT_TRUE(model->internetProblem());

    now += 3'000'000'000;
    bench.bus()->post<services::WSAPISocketConnected>("default");
    now += 1'500'000'000;
    bench.bus()->post<EventFullProfile>();
    bench.bus()->post<EventFullProfile>(); // one shot
    bench.bus()->processTasks();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].name, "ws-connection-lost");
    EXPECT_EQ(reported[0].kind, AnalyticEventKind::System);
    EXPECT_EQ(reported[0].technicalLogs, true);
    EXPECT_EQ(reported[0].params, (VozAnalyticEvent::Params{{"auth_duration", "4500"},
                                                            {"internet_problem", "true"},
                                                            {"ready_duration", "4500"},
                                                            {"reconnect_duration", "3000"}}));
    bench.core.releaseRequestManager();
}

} // namespace
