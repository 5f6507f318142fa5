// The websocket API client against the demo platform's websocket API, over WSS.
#include "engine/base/Logger.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonText.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPISubscription.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/SubscriptionSpec.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/WSAPIResponse.h"
#include "services/wsapi/WSAPISubscription.h"
#include "services/wsapi/testing/AllLogs.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

namespace {

using namespace F2;
using namespace F2::services::wsapi;
using Status = IWSAPISubscription::SubscriptionStatus;
using F2::services::wsapi::testing::AllLogs;

// Large as frames go, within what the demo platform's control port takes.
constexpr std::size_t kLargeFrame = 1000 * 1000;

std::string requestIdOf(const std::string& frame) {
    return json::parseString(frame).get("request_id").asString();
}

class WSAPIServicePlatformTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start"; }

    std::shared_ptr<IWSAPIResponse> send(RequestSpec spec) {
        return bench.client->sendRequest(std::move(spec), "default", true);
    }
    // Collects the names of the messages the client routes onto the bus.
    void watchRouted() {
        m_routed = bench.bus()->subscribe<services::WSAPIEventReceived>(
            [this](const std::string&, const Message& message) { routed.push_back(message.name()); });
    }
    bool routedName(const std::string& name) const {
        return std::find(routed.begin(), routed.end(), name) != routed.end();
    }

    services::wsapi::testing::WSAPIPlatformBench bench;
    std::vector<std::string> routed;

private:
    std::shared_ptr<MVMessageHandlerImpl<services::WSAPIEventReceived>> m_routed;
};

TEST_F(WSAPIServicePlatformTest, AnswersAreMatchedByRequestIdWhateverTheirOrder) {
    bench.answer("get-slow", "slow", R"({"n":1})");
    bench.answer("get-x", "x", R"({"n":2})");
    bench.api(R"({"delay_ms":{"get-slow":300}})");
    ASSERT_TRUE(bench.connect());

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> ended;
    bool onMain = true;
    auto track = [&](const std::shared_ptr<IWSAPIResponse>& request) {
        request->onFinished([&](const Message& answer) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            ended.push_back(answer.name() + " " + answer.requestId() + " " + answer.text());
        });
        return request;
    };
    const auto slow = track(send(RequestSpec("get-slow", "slow", "1.0")));
    const auto first = track(send(RequestSpec("get-x", "x", "1.0")));
    const auto second = track(send(RequestSpec("get-x", "x", "1.0")));
    ASSERT_TRUE(bench.runUntil([&] { return ended.size() == 3; }));

    // Both "x" answers came before the delayed one, each to the request with its id.
    EXPECT_EQ(ended[2], "slow " + slow->spec().requestId() + R"( {"n":1})");
    EXPECT_EQ(first->answer()->requestId(), first->spec().requestId());
    EXPECT_EQ(second->answer()->requestId(), second->spec().requestId());
    EXPECT_EQ(first->answer()->status(), 2000);
    EXPECT_EQ(first->state(), IWSAPIResponse::Completed);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(bench.client->pendingRequests("default").empty());
}

TEST_F(WSAPIServicePlatformTest, TimedOutRequestIsSentAgainAfterItsBackOffThenFails) {
    bench.api(R"({"drop":["get-lost"]})");
    ASSERT_TRUE(bench.connect());
    std::vector<std::string> analytics;
    auto handler = bench.bus()->subscribe<EventAnalytics>([&](const VozAnalyticEvent& event) {
        if (event.name == "wsapi-timeout")
            analytics.push_back("timeout " + event.params.at("attempt"));
        if (event.name == "wsapi-error")
            analytics.push_back("error " + event.params.at("status_code") + " " + event.params.at("name"));
    });
    int retiredEvents = 0;
    auto retired = bench.bus()->subscribe<WSAPIRequestRetired>(
        [&](const std::string&, const std::shared_ptr<const WSAPIResponse>&) { ++retiredEvents; });

    const auto request = send(RequestSpec("get-lost", "lost", "1.0").withRetries(2));
    std::vector<std::uint32_t> timedOut;
    std::vector<std::uint32_t> resent;
    request->onTimedOut([&](std::uint32_t attempt) { timedOut.push_back(attempt); });
    request->onResent([&](std::uint32_t attempt) { resent.push_back(attempt); });
    ASSERT_TRUE(bench.runUntil([&] { return bench.received("get-lost").size() == 1; }));

    bench.advance(1999);
    EXPECT_TRUE(timedOut.empty());
    bench.advance(1);
    EXPECT_EQ(timedOut, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(request->state(), IWSAPIResponse::WaitingToResend);
    bench.advance(500); // the first wait is 0 to 500 ms
    EXPECT_EQ(resent, (std::vector<std::uint32_t>{1}));
    ASSERT_TRUE(bench.runUntil([&] { return bench.received("get-lost").size() == 2; }));

    bench.advance(2000);
    EXPECT_EQ(timedOut, (std::vector<std::uint32_t>{1, 2}));
    bench.advance(999); // the second wait is 1000 to 1500 ms
    EXPECT_EQ(resent.size(), 1u);
    bench.advance(501);
    EXPECT_EQ(resent, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_TRUE(bench.runUntil([&] { return bench.received("get-lost").size() == 3; }));

    bench.advance(2000);
    ASSERT_TRUE(request->answer());
    EXPECT_EQ(request->answer()->status(), RequestTimedOut);
    EXPECT_EQ(request->answer()->name(), "lost");
    ASSERT_TRUE(bench.runUntil([&] { return analytics.size() == 4; }));
    EXPECT_EQ(analytics, (std::vector<std::string>{"timeout 1", "timeout 2", "timeout 3",
                                                   "error RequestTimedOut lost"}));
    EXPECT_EQ(retiredEvents, 2);
    // Every send carried the request's own id.
    for (const std::string& frame : bench.received("get-lost"))
        EXPECT_EQ(requestIdOf(frame), request->spec().requestId());
}

TEST_F(WSAPIServicePlatformTest, RefusedAcknowledgementEndsARequestAtOnceAndASubscriptionGoesInactive) {
    bench.api(R"({"fail":{"get-bad":"not allowed","bad-event":"no such event"}})");
    ASSERT_TRUE(bench.connect());
    const auto request = send(RequestSpec("get-bad", "bad", "1.0").withRetries(5));
    const auto subscription = bench.client->subscribe(SubscriptionSpec("bad-event"), "default");
    // No time passes on the timers' clock: the acknowledgement alone ends both.
    ASSERT_TRUE(
        bench.runUntil([&] { return request->answer() && subscription->status() == Status::Inactive; }));
    EXPECT_EQ(request->answer()->status(), InvalidCommand);
    EXPECT_EQ(request->answer()->name(), "not allowed");
    EXPECT_EQ(request->attempt(), 0u);
}

TEST_F(WSAPIServicePlatformTest, SubscriptionFollowsItsAcknowledgementsAndIsWithdrawnWithItsLastOwner) {
    ASSERT_TRUE(bench.connect());
    std::shared_ptr<IWSAPISubscription> quotes =
        bench.client->subscribe(SubscriptionSpec("quote"), "default");
    std::vector<Status> seen;
    auto watch = static_cast<WSAPISubscription&>(*quotes).statusSignal.connect(
        [&](Status status) { seen.push_back(status); });
    std::vector<std::string> pushed;
    auto listener = bench.client->bindEventListener("quote", "default")->connect([&](const Message& message) {
        pushed.push_back(message.text());
    });
    ASSERT_TRUE(bench.runUntil([&] { return quotes->status() == Status::Subscribed; }));
    bench.push(R"({"name":"quote","msg":{"value":1.5}})");
    ASSERT_TRUE(bench.runUntil([&] { return !pushed.empty(); }));
    EXPECT_EQ(pushed[0], R"({"value":1.5})");

    quotes->resubscribe();
    ASSERT_TRUE(bench.runUntil([&] { return seen.size() == 5; }));
    EXPECT_EQ(seen, (std::vector<Status>{Status::Subscribed, Status::Unsubscribing, Status::Resubscribing,
                                         Status::Subscribing, Status::Subscribed}));
    EXPECT_EQ(bench.platformSubscriptions(), (std::vector<std::string>{"quote"}));

    const std::string id = quotes->spec().subscriptionId();
    quotes.reset();
    ASSERT_TRUE(bench.runUntil([&] { return bench.platformSubscriptions().empty(); }));
    const auto frames = bench.received("quote");
    ASSERT_EQ(frames.size(), 4u); // subscribe, unsubscribe, subscribe, unsubscribe
    for (const std::string& frame : frames)
        EXPECT_EQ(requestIdOf(frame), id);
    EXPECT_EQ(json::parseString(frames.back()).get("name").asString(), "unsubscribeMessage");
}

TEST_F(WSAPIServicePlatformTest, PushesReachOnlyTheSubscriptionsOfTheirMicroserviceAndRoutingFilters) {
    ASSERT_TRUE(bench.connect());
    // The live candles of one asset and size, the orders of one user and the traders' mood of one asset.
    const auto candles =
        bench.client->subscribe(SubscriptionSpec("candle-generated", "quotes", "")
                                    .withRoutingFilters(json::parseString(R"({"active_id":1,"size":60})")),
                                "default");
    const auto orders =
        bench.client->subscribe(SubscriptionSpec("order-changed", "portfolio", "2.0")
                                    .withRoutingFilters(json::parseString(R"({"user_id":7})")),
                                "default");
    const auto mood = bench.client->subscribe(
        SubscriptionSpec("traders-mood-changed")
            .withRoutingFilters(json::parseString(R"({"instrument":"turbo-option","asset_id":"76"})")),
        "default");
    std::vector<std::string> pushed;
    auto record = [&](const Message& message) { pushed.push_back(message.name() + " " + message.text()); };
    auto candleListener = bench.client->bindEventListener("candle-generated", "default")->connect(record);
    auto orderListener = bench.client->bindEventListener("order-changed", "default")->connect(record);
    auto moodListener = bench.client->bindEventListener("traders-mood-changed", "default")->connect(record);
    ASSERT_TRUE(bench.runUntil([&] {
        return candles->status() == Status::Subscribed && orders->status() == Status::Subscribed &&
               mood->status() == Status::Subscribed;
    }));

    // (name, microservice, body, sockets the push reaches)
    const std::vector<std::tuple<std::string, std::string, std::string, int>> pushes{
        {"candle-generated", "quotes", R"({"active_id":2,"size":60})", 0},
        {"candle-generated", "", R"({"active_id":1,"size":60})", 0},
        {"order-changed", "portfolio", R"({"user_id":8})", 0},
        {"traders-mood-changed", "", R"({"instrument":"turbo-option","asset_id":77})", 0},
        {"candle-generated", "quotes", R"({"active_id":1,"size":60})", 1},
        {"order-changed", "portfolio", R"({"user_id":7})", 1},
        {"traders-mood-changed", "", R"({"instrument":"turbo-option","asset_id":76})", 1},
    };
    for (const auto& [name, microservice, body, sockets] : pushes) {
        EXPECT_EQ(bench.push(R"({"name":")" + name + R"(","microserviceName":")" + microservice +
                             R"(","msg":)" + body + "}"),
                  sockets)
            << name << " " << microservice << " " << body;
    }
    ASSERT_TRUE(bench.runUntil([&] { return pushed.size() >= 3; }));
    EXPECT_EQ(pushed, (std::vector<std::string>{
                          R"(candle-generated {"active_id":1,"size":60})", R"(order-changed {"user_id":7})",
                          R"(traders-mood-changed {"instrument":"turbo-option","asset_id":76})"}));
}

TEST_F(WSAPIServicePlatformTest, DisabledRequestIsNeverWrittenAndEndsByItsTimeOut) {
    test::TempDir folder;
    bench.core.setLocalStorage(std::make_unique<LocalStorage>(folder.file("localstorage")));
    AppCoreCommon::localStorage()->setValue(WSAPIService::kDisabledRequestsKey, " get-a ,\tget-b\n");
    bench.client->loadDisabledRequests();
    bench.answer("get-b", "b", "{}");
    ASSERT_TRUE(bench.connect());
    const auto disabled = send(RequestSpec("get-b", "b", "1.0"));
    const auto enabled = send(RequestSpec("get-c", "c", "1.0"));
    ASSERT_TRUE(bench.runUntil([&] { return bench.received("get-c").size() == 1; }));
    bench.advance(2000);
    ASSERT_TRUE(disabled->answer());
    EXPECT_EQ(disabled->answer()->status(), RequestTimedOut);
    EXPECT_TRUE(bench.received("get-b").empty());
}

TEST_F(WSAPIServicePlatformTest, ClosedSocketFailsItsRequestsMarksItsSubscriptionsAndIsAnnounced) {
    bench.api(R"({"drop":["get-held","get-kept"]})");
    ASSERT_TRUE(bench.connect());
    std::vector<std::string> announced;
    auto connected = bench.bus()->subscribe<services::WSAPISocketConnected>(
        [&](const std::string& channel) { announced.push_back("connected " + channel); });
    auto disconnected = bench.bus()->subscribe<services::WSAPISocketDisconnected>(
        [&](const std::string& channel, const WebSocket* socket) {
            announced.push_back("disconnected " + channel + (socket ? " with its socket" : ""));
        });
    const auto held = send(RequestSpec("get-held", "held", "1.0"));
    const auto kept = send(RequestSpec("get-kept", "kept", "1.0").withRetries(3));
    const auto quotes = bench.client->subscribe(SubscriptionSpec("quote"), "default");
    ASSERT_TRUE(bench.runUntil([&] { return quotes->status() == Status::Subscribed; }));

    bench.platform.control("POST", "/_demo/ws/close", R"({"frame":false})");
    ASSERT_TRUE(bench.runUntil([&] { return !announced.empty(); }));
    EXPECT_EQ(announced, (std::vector<std::string>{"disconnected default with its socket"}));
    EXPECT_EQ(quotes->status(), Status::Inactive);
    ASSERT_TRUE(held->answer());
    EXPECT_EQ(held->answer()->status(), SocketDisconnected);
    // A request that may be sent again waits for its next try.
    EXPECT_FALSE(kept->answer());
    EXPECT_TRUE(bench.client->subscriptions("default").empty());

    ASSERT_TRUE(bench.connect());
    ASSERT_TRUE(bench.runUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[1], "connected default");
}

TEST_F(WSAPIServicePlatformTest, StopFailsWhatIsPendingAndStopsTheSubscriptionsForGood) {
    bench.api(R"({"drop":["get-held"]})");
    ASSERT_TRUE(bench.connect());
    const auto held = send(RequestSpec("get-held", "held", "1.0"));
    const auto quotes = bench.client->subscribe(SubscriptionSpec("quote"), "default");
    ASSERT_TRUE(bench.runUntil([&] { return quotes->status() == Status::Subscribed; }));
    bench.client->stop();
    ASSERT_TRUE(held->answer());
    EXPECT_EQ(held->answer()->status(), WSAPIServiceStopped);
    EXPECT_EQ(quotes->status(), Status::Inactive);
    quotes->resubscribe();
    EXPECT_EQ(quotes->status(), Status::Inactive);
    EXPECT_FALSE(bench.client->isConnected("default"));
}

TEST_F(WSAPIServicePlatformTest, FilteredTrafficLogFindsItsExpressionAnywhereInALargeFrame) {
    ASSERT_TRUE(bench.connect());
    watchRouted();
    bench.client->enableTrafficLogFiltered(R"("name":"big".*"last":)", "default", true);
    AllLogs log;
    const std::string filler(kLargeFrame, 'x');
    bench.pushFrame(R"({"name":"big","msg":")" + filler + R"(","last":1})");
    bench.pushFrame(R"({"name":"other","msg":")" + filler + R"(","last":1})");
    ASSERT_TRUE(bench.runUntil([&] { return routedName("other"); }));
    std::vector<std::string> logged;
    for (const std::string& line : log.errors()) {
        if (line.find(filler.substr(0, 100)) != std::string::npos)
            logged.push_back(line.substr(0, 20));
    }
    EXPECT_EQ(logged, (std::vector<std::string>{R"({"name":"big","msg":)"}));
}

TEST_F(WSAPIServicePlatformTest, LargeFramesAreLoggedAsExcerptsWithTheirLength) {
    ASSERT_TRUE(bench.connect());
    watchRouted();
    bench.client->enableTrafficLog("default");
    AllLogs log;
    // Not JSON: each is logged by the traffic log and again as dropped.
    const std::string junk(kLargeFrame, 'j');
    for (std::size_t i = 0; i < recentLogLineCount; ++i)
        bench.pushFrame(junk);
    bench.pushFrame(R"({"name":"done"})");
    ASSERT_TRUE(bench.runUntil([&] { return routedName("done"); }));

    const std::string excerpt = logExcerpt(junk);
    int dropped = 0;
    for (const std::string& line : log.errors()) {
        EXPECT_LT(line.size(), logExcerptBytes + 100);
        if (line == "Dropped message '" + excerpt + "' on channel 'default'")
            ++dropped;
    }
    EXPECT_EQ(dropped, static_cast<int>(recentLogLineCount));
    EXPECT_NE(excerpt.find("(1000000 bytes)"), std::string::npos);
    // The memory the recent lines hold stays small after them.
    EXPECT_LT(recentLogText().size(), recentLogLineCount * (logExcerptBytes + 200));

    // A frame nested too deep to be masked is logged by its size.
    const std::string deep = std::string(kLargeFrame / 2, '[') + std::string(kLargeFrame / 2, ']');
    bench.pushFrame(deep);
    bench.pushFrame(R"({"name":"deep-done"})");
    ASSERT_TRUE(bench.runUntil([&] { return routedName("deep-done"); }));
    const auto lines = log.errors();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<1000000 bytes nested deeper than 1000 levels>"),
              lines.end());
}

TEST_F(WSAPIServicePlatformTest, AnswerWhoseStatusIsNoNumberFailsItsRequest) {
    bench.api(R"({"drop":["get-odd"]})");
    ASSERT_TRUE(bench.connect());
    AllLogs log;
    for (const char* status : {R"("4000")", R"({"code":2000})", "null", "true"}) {
        SCOPED_TRACE(status);
        const auto request = send(RequestSpec("get-odd", "odd", "1.0"));
        ASSERT_TRUE(bench.runUntil([&] { return !bench.received("get-odd").empty(); }));
        bench.pushFrame(R"({"name":"odd","request_id":")" + request->spec().requestId() + R"(","status":)" +
                        status + R"(,"msg":{"n":1}})");
        ASSERT_TRUE(bench.runUntil([&] { return request->answer() != nullptr; }));
        EXPECT_EQ(request->state(), IWSAPIResponse::Completed);
        EXPECT_FALSE(request->answer()->isSuccess());
        EXPECT_EQ(request->answer()->text(), R"({"n":1})");
        bench.platform.clearLog();
    }
    std::size_t complaints = 0;
    for (const std::string& line : log.errors())
        complaints += line.find("status that is not a number") != std::string::npos;
    EXPECT_EQ(complaints, 4u);
    // A numeric status still reads as it is.
    const auto plain = send(RequestSpec("get-odd", "odd", "1.0"));
    ASSERT_TRUE(bench.runUntil([&] { return !bench.received("get-odd").empty(); }));
    bench.pushFrame(R"({"name":"odd","request_id":")" + plain->spec().requestId() + R"(","status":2000})");
    ASSERT_TRUE(bench.runUntil([&] { return plain->answer() != nullptr; }));
    EXPECT_TRUE(plain->answer()->isSuccess());
}

} // namespace
