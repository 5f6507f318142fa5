// The command model's socket road against the demo platform: connection, "front", login, raw messages,
// a lost connection and its renewal.
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonText.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozModelCommandX.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/ServiceUtils.h"
#include "services/wsapi/SubscriptionSpec.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <gtest/gtest.h>

namespace {

using namespace F2;
using services::wsapi::testing::WSAPIPlatformBench;

constexpr const char* kTestSsid = "demo-test-ssid";

std::string unquoted(const std::string& raw) {
    return raw.size() > 2 && raw.front() == '"' && raw.back() == '"' ? raw.substr(1, raw.size() - 2)
                                                                     : std::string();
}

std::string argument(const MVMessageData& record, const std::string& name) {
    for (const auto& [key, value] : record.arguments) {
        if (key == name)
            return value;
    }
    return {};
}

class QuoteService : public services::ServiceUtils {};

class VozModelCommandXSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start";
        setTargetWebSocketUrl(bench.platform.wsApiUrl());
        setWebsocketSessionId("");
        model = std::make_unique<VozModelCommandX>(bench.bus());
        model->setClientSessionIdSource([this] { return clientSessionId; });
        // What the profile cache and the main controller do with the session's messages.
        bench.bus()->setDataHandler("SOCKET front",
                                    [this](const std::shared_ptr<const MVMessageData>& record) {
                                        setWebsocketFront(unquoted(record->data));
                                        setWebsocketFrontReceived(true);
                                        setWebsocketSessionId(unquoted(argument(*record, "session_id")));
                                        ++fronts;
                                    });
        bench.bus()->setDataHandler("SOCKET authenticated",
                                    [this](const std::shared_ptr<const MVMessageData>& record) {
                                        authenticated.push_back(record->data);
                                        if (record->data != "true")
                                            return;
                                        clientSessionId = unquoted(argument(*record, "client_session_id"));
                                        bench.bus()->post<EventUpdateSubscribes>();
                                    });
    }
    void TearDown() override {
        model.reset();
        setTargetWebSocketUrl("");
    }

    bool connect() {
        const int before = fronts;
        model->connectSocket();
        return bench.runUntil([&] { return fronts > before; });
    }
    bool logIn(const std::string& token) {
        const std::size_t before = authenticated.size();
        model->performSocketLogin(token);
        return bench.runUntil([&] { return authenticated.size() > before; });
    }
    json::JsonValue lastSent(const std::string& name) {
        const auto frames = bench.received(name);
        return frames.empty() ? json::JsonValue() : json::parseString(frames.back());
    }

    WSAPIPlatformBench bench;
    std::unique_ptr<VozModelCommandX> model;
    std::string clientSessionId;
    int fronts = 0;
    std::vector<std::string> authenticated;
};

TEST_F(VozModelCommandXSocketTest, ConnectsLogsInAndRenewsItsSubscriptionsAfterALoss) {
    std::vector<VozAnalyticEvent> lost;
    auto analytics = bench.bus()->subscribe<EventAnalytics>([&](const VozAnalyticEvent& event) {
        if (event.name == "ws-connection-lost")
            lost.push_back(event);
    });
    ASSERT_TRUE(connect());
    const std::string firstSession = websocketSessionId();
    EXPECT_EQ(firstSession.rfind("session-", 0), 0u);
    EXPECT_EQ(websocketFront(), "demo-front-1");
    ASSERT_TRUE(logIn(kTestSsid));
    EXPECT_EQ(authenticated.back(), "true");
    const json::JsonValue login = lastSent("authenticate").get("msg");
    EXPECT_EQ(login.get("ssid").asString(), kTestSsid);
    EXPECT_EQ(login.get("protocol").asInt64(), 3);
    EXPECT_EQ(login.get("session_id").asString(), firstSession);
    EXPECT_EQ(login.get("client_session_id").asString(), "");

    QuoteService quotes;
    quotes.subscribeWSSimple(services::wsapi::SubscriptionSpec("quote"), false);
    ASSERT_TRUE(bench.runUntil([&] { return bench.client->subscriptions("default").size() == 1; }));
    ASSERT_TRUE(bench.runUntil([&] { return bench.platformSubscriptions().size() == 1; }));

    bench.platform.control("POST", "/_demo/ws/close", R"({"frame":false})");
    ASSERT_TRUE(bench.runUntil([&] { return model->lossCount() == 1; }));
    EXPECT_TRUE(bench.client->subscriptions("default").empty()); // recorded, but inactive
    EXPECT_FALSE(websocketFrontReceived());
    EXPECT_TRUE(model->reconnectTimer().isRunning());

    // The reconnection waits for its timer.
    bench.advance(1999);
    EXPECT_FALSE(bench.client->isConnected("default"));
    bench.advance(1);
    ASSERT_TRUE(bench.runUntil([&] { return fronts == 2; }));
    EXPECT_NE(websocketSessionId(), firstSession);
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_TRUE(bench.platformSubscriptions().empty()); // nothing renews before the login

    ASSERT_TRUE(logIn(kTestSsid));
    const json::JsonValue again = lastSent("authenticate").get("msg");
    EXPECT_EQ(again.get("session_id").asString(), websocketSessionId());
    EXPECT_EQ(again.get("client_session_id").asString(), "client-" + firstSession);
    ASSERT_TRUE(bench.runUntil([&] { return bench.client->subscriptions("default").size() == 1; }));
    ASSERT_TRUE(bench.runUntil([&] { return !bench.platformSubscriptions().empty(); }));
    EXPECT_EQ(bench.platformSubscriptions(), (std::vector<std::string>{"quote"}));
    EXPECT_EQ(bench.received("quote").size(), 2u);

    bench.bus()->post<EventFullProfile>();
    ASSERT_TRUE(bench.runUntil([&] { return !lost.empty(); }));
    for (const char* parameter : {"reconnect_duration", "auth_duration", "ready_duration"})
        EXPECT_GE(std::stoll(lost[0].params.at(parameter)), 0) << parameter;
    EXPECT_EQ(lost[0].params.at("internet_problem"), "false");
}

TEST_F(VozModelCommandXSocketTest, LoginNeedsAnOpenSocketAndTheTestToken) {
    test::LogCapture log;
    model->performSocketLogin(kTestSsid);
    EXPECT_TRUE(log.hasError("Failed to authorize in WS: WebSocket is not connected"));
    ASSERT_TRUE(connect());
    EXPECT_TRUE(bench.received("authenticate").empty());
    ASSERT_TRUE(logIn("someone-else"));
    EXPECT_EQ(authenticated.back(), "false");

    bench.api(R"({"authenticate":"refuse"})");
    ASSERT_TRUE(logIn(kTestSsid));
    EXPECT_EQ(authenticated.back(), "false");
}

TEST_F(VozModelCommandXSocketTest, RawMessagesAndAClosingOnPurpose) {
    ASSERT_TRUE(connect());
    model->setLang("th");
    model->setOptions();
    ASSERT_TRUE(bench.runUntil([&] { return bench.received("setOptions").size() == 1; }));
    EXPECT_EQ(lastSent("setLang").get("msg").asString(), "th");
    EXPECT_EQ(lastSent("setOptions").get("msg"), json::parseString(R"({"sendResults":true})"));

    bool disconnected = false;
    auto handler = bench.bus()->subscribe<services::WSAPISocketDisconnected>(
        [&](const std::string&, const WebSocket*) { disconnected = true; });
    model->disconnectSocket();
    EXPECT_TRUE(model->closedOnPurpose());
    ASSERT_TRUE(bench.runUntil([&] { return disconnected; }));
    EXPECT_EQ(model->lossCount(), 0u);
    EXPECT_FALSE(model->reconnectTimer().isRunning());

    ASSERT_TRUE(connect());
    EXPECT_FALSE(model->closedOnPurpose());
    // A forced reconnection opens the same address again: a new session.
    const std::string session = websocketSessionId();
    EXPECT_TRUE(model->forceReconnectSocket());
    ASSERT_TRUE(bench.runUntil([&] { return fronts == 3; }));
    EXPECT_NE(websocketSessionId(), session);
}

} // namespace
