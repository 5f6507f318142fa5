#include "services/commands/VozModelCommandX.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/IHttpTransport.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommandChat.h"
#include "services/commands/VozCommandTradeRoom.h"
#include "services/commands/VozCommandUser.h"
#include "services/commands/testing/CommandTestBench.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"

#include <gtest/gtest.h>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;
using F2::commands::testing::RecordingHttpTransport;
using services::wsapi::Message;

using Records = std::vector<std::shared_ptr<const MVMessageData>>;

class VozModelCommandXTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedEndpoints = commandEndpoints();
        setCommandEndpoints({"https:", "api.example.test", "", "", "", ""});
        setHttpTransport(http);
        model = std::make_unique<VozModelCommandX>(bench.bus());
        model->setClockForTesting([this] { return now; });
    }
    void TearDown() override {
        model.reset();
        setHttpTransport(nullptr);
        setCommandEndpoints(m_savedEndpoints);
    }

    // Keeps the records the bus hands to the data handler of `name`.
    Records& watch(const std::string& name) {
        Records& records = m_seen[name];
        bench.bus()->setDataHandler(name, [&records](const std::shared_ptr<const MVMessageData>& record) {
            records.push_back(record);
        });
        return records;
    }

    CommandTestBench bench;
    std::shared_ptr<RecordingHttpTransport> http = std::make_shared<RecordingHttpTransport>();
    std::unique_ptr<VozModelCommandX> model;
    std::int64_t now = 1'000'000'000'000;

private:
    CommandEndpoints m_savedEndpoints;
    std::map<std::string, Records> m_seen;
};

TEST_F(VozModelCommandXTest, ApiRequestsAndTheirAnswersReachTheModel) {
    Records& requests = watch("api/ticket/list");
    Records& answers = watch("ANSWER api/ticket/list");
    Records logged;
    model->setMessageLog(
        [&](const std::shared_ptr<const MVMessageData>& record) { logged.push_back(record); });
    model->user().requestTicketList();

    ASSERT_EQ(http->sent.size(), 1u);
    const auto& sent = http->sent[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.request.url, "https://api.example.test/api/ticket/list");
    EXPECT_EQ(sent.request.query, "");
    EXPECT_EQ(sent.body, "");
    EXPECT_EQ(sent.request.maxRedirects, 10);
    EXPECT_FALSE(sent.request.foreignHost);
    ASSERT_EQ(logged.size(), 1u);

    sent.completion(R"({"isSuccessful":true})");
    EXPECT_TRUE(answers.empty());
    bench.bus()->processTasks();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->data, R"({"isSuccessful":true})");
    EXPECT_EQ(answers[0]->responseCode, 2000u);
    EXPECT_EQ(answers[0]->id, requests[0]->id);
    EXPECT_EQ(answers[0]->recipient, "cache");
}

struct TransportCase {
    const char* label;
    bool plain; // the plain GET transport, else the API transport
    std::shared_ptr<const MVMessageData> record;
    const char* method; // null: not sent
    const char* url;
    const char* query;
};

TEST_F(VozModelCommandXTest, AddressesAndMethods) {
    const std::string base = "https://api.example.test/";
    const auto get = [&](const std::string& path, const std::string& data) {
        return makeHttpPostRecord(path, data, base, {})->withFormat("GET");
    };
    const TransportCase cases[] = {
        {"API GET", false, get("api/support/phones", "country_id=7"), "GET",
         "https://api.example.test/api/support/phones", "country_id=7"},
        {"plain GET", true, get("api/support/phones", "country_id=7"), "GET",
         "https://api.example.test/api/support/phones/country_id=7", ""},
        {"full address", false, makeHttpPostRecord("https://other.test/x", "a=1", base, {}), "POST",
         "https://other.test/x", ""},
        {"no base", false, makeHttpPostRecord("api/x", "", "", {}), "POST", "https://api.example.test/api/x",
         ""},
        {"plain POST", true, makeHttpPostRecord("api/x", "a=1", base, {}), nullptr, "", ""},
    };
    for (const TransportCase& c : cases) {
        SCOPED_TRACE(c.label);
        http->sent.clear();
        Records& toModel = watch(c.record->name);
        toModel.clear();
        if (c.plain)
            model->sendHttpGet(c.record);
        else
            model->sendApiRequest(c.record);
        bench.bus()->processTasks();
        EXPECT_EQ(toModel.size(), 1u);
        if (!c.method) {
            EXPECT_TRUE(http->sent.empty());
            continue;
        }
        ASSERT_EQ(http->sent.size(), 1u);
        EXPECT_EQ(http->sent[0].method, c.method);
        EXPECT_EQ(http->sent[0].request.url, c.url);
        EXPECT_EQ(http->sent[0].request.query, c.query);
        EXPECT_EQ(http->sent[0].request.maxRedirects, c.plain ? -1 : 10);
    }
}

TEST_F(VozModelCommandXTest, HeadersAndForeignHosts) {
    model->sendApiRequest(
        makeHttpPostRecord("https://elsewhere.test/x", "", "", {{"X-A", "1"}, {"X-B", "2"}}));
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].request.headers, (MVMessageData::Arguments{{"X-A", "1"}, {"X-B", "2"}}));
    EXPECT_TRUE(http->sent[0].request.foreignHost);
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

TEST_F(VozModelCommandXTest, RawMessagesTakeTheSocketTransport) {
    model->tradeRoom().legacySubscriptions = {{"subscribeMessage", "e", "", true, false}};
    model->tradeRoom().resubscribeAll(); // no socket yet: dropped
    Records sent;
    model->setSocketTransport(
        [&](const std::shared_ptr<const MVMessageData>& record) { sent.push_back(record); });
    model->tradeRoom().resubscribeAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->name, "subscribeMessage");
    EXPECT_EQ(sent[0]->data, "e");
}

TEST_F(VozModelCommandXTest, TheCommandsShareOneSubscriptionList) {
    model->chat().subscribeChatTyping();
    model->user().subscribeEvent("chat-typing", "", "1.0", "");
    EXPECT_EQ(bench.client->madeSubscriptions.size(), 1u);
}

TEST_F(VozModelCommandXTest, ReconnectDelaysGrowWithTheLosses) {
    int attempts = 0;
    model->setReconnectAttempt([&] { ++attempts; });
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
    EXPECT_EQ(http->probes.size(), 1u);

    bench.bus()->post<services::WSAPISocketDisconnected>("quotes", nullptr);
    EXPECT_EQ(model->lossCount(), 5u);
    bench.bus()->post<services::WSAPISocketConnected>("default");
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_FALSE(model->reconnectTimer().isRunning());
    EXPECT_EQ(attempts, 0);
}

TEST_F(VozModelCommandXTest, ACloseOnPurposeIsNoLoss) {
    model->setClosedOnPurpose(true);
    bench.bus()->post<services::WSAPISocketDisconnected>("default", nullptr);
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_FALSE(model->reconnectTimer().isRunning());
}

TEST_F(VozModelCommandXTest, TheLossIsReportedOnceTheProfileIsBack) {
    std::vector<VozAnalyticEvent> reported;
    auto handler =
        bench.bus()->subscribe<EventAnalytics>([&](const VozAnalyticEvent& e) { reported.push_back(e); });
    bench.bus()->post<services::WSAPISocketDisconnected>("default", nullptr);
    http->probes.at(0)(false); // the internet is out of reach too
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
}

} // namespace
