#include "services/commands/VozCommandUser.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonText.h"
#include "engine/net/websocket/WebSocket.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/PerformanceStatistics.h"
#include "services/commands/testing/CommandTestBench.h"
#include "services/commands/testing/PlatformHttp.h"
#include "services/wsapi/WebsocketSession.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace F2;
using F2::commands::testing::CommandTestBench;
using F2::commands::testing::PlatformHttp;
using F2::commands::testing::RecordedSinks;
using services::wsapi::Message;

std::string sent(const std::string& id, const std::string& msg) {
    return R"({"name":"sendMessage","request_id":")" + id + R"(","local_time":T,"msg":)" + msg + "}";
}

std::string subscribed(const services::wsapi::testing::RecordingSubscription& subscription,
                       const std::string& msg) {
    return R"({"name":"subscribeMessage","request_id":")" + subscription.spec().subscriptionId() +
           R"(","local_time":T,"msg":)" + msg + "}";
}

struct HttpCase {
    std::function<void(VozCommandUser&)> call;
    const char* path;
    const char* method;
    const char* data;
};

TEST(VozCommandUserTest, HttpApiRecords) {
    const HttpCase cases[] = {
        {[](auto& u) { u.setChatPrivacy(true, "abc"); }, "api/profile/privacy/v2", "POST", "is_public=1"},
        {[](auto& u) { u.setChatPrivacy(false, "a b"); }, "api/profile/privacy/v2", "POST",
         "is_public=0&nickname=a b"},
        {[](auto& u) { u.rateManager("nice & fast", 5); }, "api/manager/rate", "POST",
         "reviewText=nice%20%26%20fast&score=5"},
        {[](auto& u) { u.generateNicknames(); }, "api/profile/generate-nicknames", "GET", ""},
        {[](auto& u) { u.requestManager(); }, "api/manager/get", "GET", ""},
        {[](auto& u) { u.requestSupportPhones(7, 0); }, "api/support/phones", "GET", "country_id=7"},
        {[](auto& u) { u.requestSupportPhones(7, 2); }, "api/support/phones", "GET",
         "country_id=7&locale_id=2"},
        {[](auto& u) { u.requestSupportPhones(-1, 0); }, "api/support/phones", "GET", "country_id=-1"},
        {[](auto& u) { u.requestTicketList(); }, "api/ticket/list", "POST", ""},
        {[](auto& u) { u.requestTimezones(); }, "api/timezones2", "GET", ""},
        {[](auto& u) {
             u.saveProfileSettings({"de", "Europe/Berlin"});
         },
         "api/profile/settings", "POST", "tz=Europe/Berlin&lang=de"},
    };
    const std::string scheme = apiScheme();
    const std::string host = apiHost();
    setApiScheme("http:");
    setApiHost("127.0.0.1:8443");
    for (const HttpCase& c : cases) {
        SCOPED_TRACE(c.data);
        VozCommandUser user;
        RecordedSinks sinks;
        user.setSinks(sinks.sinks());
        c.call(user);
        ASSERT_EQ(sinks.api.size(), 1u);
        const MVMessageData& record = *sinks.api[0];
        EXPECT_EQ(record.name, c.path);
        EXPECT_EQ(record.format, c.method);
        EXPECT_EQ(record.data, c.data);
        EXPECT_EQ(record.destination, "http://127.0.0.1:8443/");
        EXPECT_EQ(record.recipient, std::string("http://127.0.0.1:8443/") + c.path);
        EXPECT_TRUE(record.arguments.empty());
    }
    setApiScheme(scheme);
    setApiHost(host);
}

TEST(VozCommandUserTest, AMissingSinkDropsTheRecord) {
    VozCommandUser user;
    user.requestTicketList();
}

struct SocketCase {
    const char* label;
    std::function<void(CommandTestBench&)> setUp;
    std::function<void(VozCommandUser&)> call;
    std::vector<std::string> msgs; // the "msg" of each request envelope, in order
};

TEST(VozCommandUserTest, WebsocketRequests) {
    auto none = [](CommandTestBench&) {};
    const SocketCase cases[] = {
        {"features",
         none,
         [](auto& u) { u.getFeatures(0); },
         {R"({"name":"get-features","version":"2.0","body":{"category":"platform-4"}})"}},
        {"features with identity and welcome tag",
         [](auto& b) { b.features->identityText = "abc"; },
         [](auto& u) { u.getFeatures(1); },
         {R"({"name":"get-features","version":"2.0","body":{"category":"platform-4","identity":"abc","tags":["welcome screen"]}})"}},
        {"subscriptions",
         none,
         [](auto& u) { u.requestSubscriptions("pt_PT"); },
         {R"({"name":"get-subscriptions","version":"1.0","body":{"platform":140,"locale":"pt_PT","transport":"desktop"}})"}},
        {"group state",
         none,
         [](auto& u) { u.setGroupState(3, false); },
         {R"({"name":"set-group-state","version":"1.0","body":{"transport":"desktop","group":3,"enabled":false}})"}},
        {"transport state",
         none,
         [](auto& u) { u.setTransportState(true); },
         {R"({"name":"set-transport-state","version":"1.0","body":{"transport":"desktop","enabled":true}})"}},
        {"manager contact",
         none,
         [](auto& u) { u.requestManagerContactInfo(); },
         {R"({"name":"chat.get-client-manager-contact-info","version":"1.0"})"}},
        {"manager contact while disconnected",
         [](auto& b) { b.client->connected["default"] = false; },
         [](auto& u) { u.requestManagerContactInfo(); },
         {}},
        {"callback without values",
         none,
         [](auto& u) { u.requestManagerCallback(std::nullopt, std::nullopt); },
         {R"({"name":"chat.request-client-manager-callback","version":"1.0","body":{}})"}},
        {"callback with a training session",
         none,
         [](auto& u) { u.requestManagerCallback(std::nullopt, 12); },
         {R"({"name":"chat.request-client-manager-callback","version":"1.0","body":{"trainingSessionId":12}})"}},
        {"callback with both",
         none,
         [](auto& u) { u.requestManagerCallback("10:30", 12); },
         {R"({"name":"chat.request-client-manager-callback","version":"1.0","body":{"time":"10:30","trainingSessionId":12}})"}},
    };
    for (const SocketCase& c : cases) {
        SCOPED_TRACE(c.label);
        CommandTestBench bench;
        c.setUp(bench);
        VozCommandUser user;
        c.call(user);
        ASSERT_EQ(bench.client->requests.size(), c.msgs.size());
        for (std::size_t i = 0; i < c.msgs.size(); ++i)
            EXPECT_EQ(bench.wire().at(i), sent(bench.client->requests[i]->spec().requestId(), c.msgs[i]));
    }
}

TEST(VozCommandUserTest, TimeOutsAndTrafficFlags) {
    CommandTestBench bench;
    VozCommandUser user;
    user.getFeatures(0);
    user.changeLanguage("es");
    user.requestManagerContactInfo();
    user.requestSubscriptions("en");
    const auto& requests = bench.client->requests;
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0]->spec().timeout(), 2000);
    EXPECT_EQ(requests[0]->spec().retryLimit, 10u);
    EXPECT_FALSE(requests[0]->recordTraffic);
    // The specs built here keep their own defaults.
    EXPECT_EQ(requests[1]->spec().timeout(), 2000);
    EXPECT_EQ(requests[1]->spec().retryLimit, 0u);
    EXPECT_EQ(requests[2]->spec().retryLimit, 10u);
    EXPECT_TRUE(requests[2]->recordTraffic);
    EXPECT_EQ(requests[3]->spec().timeout(), 8000);
}

TEST(VozCommandUserTest, ProfileRequestsAndTheirSubscriptions) {
    CommandTestBench bench;
    VozCommandUser user;
    user.requestProfile();
    const auto& requests = bench.client->requests;
    const auto& subscriptions = bench.client->madeSubscriptions;
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(subscriptions.size(), 2u);
    EXPECT_EQ(
        bench.wire(),
        (services::wsapi::testing::WireLog{
            sent(requests[0]->spec().requestId(), R"({"name":"core.get-profile","version":"1.0","body":{}})"),
            subscribed(*subscriptions[0], R"({"name":"core.profile-changed","version":"1.0"})"),
            sent(requests[1]->spec().requestId(),
                 R"({"name":"core.get-forget-user-status","version":"1.0","body":{}})"),
            subscribed(
                *subscriptions[1],
                R"({"name":"core.forget-user-status-changed","version":"1.0","params":{"routingFilters":{}}})"),
        }));
    EXPECT_EQ(requests[1]->spec().timeout(), 2000);
}

TEST(VozCommandUserTest, OneFeaturesRequestAtATime) {
    CommandTestBench bench;
    VozCommandUser user;
    user.getFeatures(0);
    user.getFeatures(1);
    EXPECT_EQ(bench.client->requests.size(), 1u);
    EXPECT_EQ(bench.client->madeSubscriptions.size(), 1u);
    EXPECT_EQ(bench.client->madeSubscriptions[0]->spec().routingFilters(),
              json::parseString(R"({"category":"platform-4"})"));
    bench.client->requests[0]->complete(Message("features", 0));
    user.getFeatures(0);
    EXPECT_EQ(bench.client->requests.size(), 2u);
}

TEST(VozCommandUserTest, LanguageChangeSendsTheRequestThenAPlainFrame) {
    CommandTestBench bench;
    VozCommandUser user;
    user.changeLanguage("es");
    ASSERT_EQ(bench.wire().size(), 2u);
    const std::string requestId = bench.client->requests[0]->spec().requestId();
    EXPECT_EQ(bench.wire()[0],
              sent(requestId, R"({"name":"core.change-lang","version":"1.0","body":{"lang":"es"}})"));
    EXPECT_EQ(bench.wire()[1], R"({"name":"setLang","request_id":")" +
                                   std::to_string(std::stoi(requestId) + 1) + R"(","msg":{"lang":"es"}})");
}

TEST(VozCommandUserTest, ConfirmedCallbackOrdersAreAnnounced) {
    CommandTestBench bench;
    VozCommandUser user;
    std::vector<std::pair<std::optional<std::string>, std::optional<std::int32_t>>> orders;
    auto handler = bench.bus()->subscribe<EventManagerCallbackOrdered>(
        [&](const std::optional<std::string>& time, const std::optional<std::int32_t>& session) {
            orders.emplace_back(time, session);
        });
    user.requestManagerCallback("10:30", std::nullopt);
    user.requestManagerCallback(std::nullopt, 4);
    bench.client->requests[0]->complete(Message("client-manager-callback", 0));
    // A refusal is logged, a large one as its head and length.
    test::LogCapture log;
    const std::string refusal =
        R"({"name":"client-manager-callback","status":4001,"msg":")" + std::string(1 << 20, 'r') + "\"}";
    bench.client->requests[1]->complete(Message::fromText(refusal.c_str(), refusal.size()));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_LT(log.errors()[0].size(), logExcerptBytes + 100);
    EXPECT_TRUE(log.hasError(R"("status":4001, "msg":"rrrr)"));
    EXPECT_TRUE(orders.empty());
    bench.bus()->processTasks();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].first, "10:30");
    EXPECT_FALSE(orders[0].second.has_value());
}

TEST(VozCommandUserTest, PerformanceLine) {
    PerformanceFigures figures;
    figures.osName = "Unknown";
    figures.fps = 60;
    figures.memoryUsage = 1234;
    figures.cpu = 1.5f;
    figures.socketIn = 10;
    figures.endpoint = "ws.example.test";
    EXPECT_EQ(performanceStatisticsText(0, figures),
              "type=perfomance stats&source=gl client&user_id=0&platform_id=140&platform=zurered.wingl&"
              "version=3529.10.7821.release&os=Unknown&fps=60&uptime=0&memory_usage=1234&cpu=1.5&"
              "disconnectsNotifications=0&disconnects=0&socket_in=10&socket_out=0&candles=0&connects=0&"
              "endpoint=ws.example.test");
    figures.userAgent = "Zurered/1";
    figures.deviceKind = "PC";
    figures.manufacturer = "M";
    figures.renderingBackend = "D3D11";
    const std::string full = performanceStatisticsText(-7, figures);
    EXPECT_NE(full.find("user_id=-7&"), std::string::npos);
    EXPECT_NE(
        full.find("useragent=Zurered/1&device=PC&os=Unknown&manufacturer=M&rendering_backend=D3D11&fps="),
        std::string::npos);
}

TEST(VozCommandUserTest, PerformanceCountersRestartAfterEachLine) {
    WebSocket::TrafficStats& socket = *WebSocket::trafficStats();
    socket.received = 100;
    socket.sent = 50;
    socket.connects = 2;
    candleCounter() = 9;
    const PerformanceFigures first = takePerformanceFigures();
    EXPECT_EQ(first.socketIn, 100u);
    EXPECT_EQ(first.socketOut, 50u);
    EXPECT_EQ(first.candles, 9);
    socket.received += 7;
    const PerformanceFigures second = takePerformanceFigures();
    EXPECT_EQ(second.socketIn, 7u);
    EXPECT_EQ(second.socketOut, 0u);
    EXPECT_EQ(second.candles, 0);
    EXPECT_EQ(second.connects, 2u);
    EXPECT_FALSE(second.osName.empty());
}

TEST(VozCommandUserTest, CustomEventsArePostedToTheStatisticsService) {
    CommandTestBench bench;
    PlatformHttp http(bench.core);
    setWebsocketFront("undef");
    VozCommandUser user;
    user.logCustomEvent("", 1, "m", 2);
    user.logCustomEvent("deposit", 0, "", 0);
    setWebsocketFront("front-7");
    user.logCustomEvent("deposit", 42, "card declined", -3);

    // Nothing waits for the answers: the platform's log shows what came.
    std::vector<F2::testing::DemoPlatform::LoggedRequest> received;
    for (int i = 0; i < 200 && received.size() < 2; ++i) {
        received = http.platform.requests("/log/");
        if (received.size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_EQ(received.size(), 2u);
    std::sort(received.begin(), received.end(),
              [](const auto& a, const auto& b) { return a.body.size() < b.body.size(); });
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/log/custom-event");
    EXPECT_EQ(received[0].body, "type=event&title=deposit&platform_id=140&platform=zurered.wingl&"
                                "app_version=3529.10.7821.release&front=undef");
    EXPECT_EQ(received[1].body, "type=event&title=deposit&platform_id=140&platform=zurered.wingl&"
                                "app_version=3529.10.7821.release&front=front-7&user_id=42&"
                                "message=card declined&code=-3");
}

} // namespace
