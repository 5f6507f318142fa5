#include "services/wsapi/ServiceUtils.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/json/JsonText.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace F2;
using namespace F2::services;
using wsapi::Message;
using wsapi::RequestSpec;
using wsapi::SubscriptionSpec;
using wsapi::testing::RecordingWSAPIService;

class Service : public ServiceUtils {};

Message message(const std::string& text) {
    return Message::fromText(text.c_str(), text.size());
}

class ServiceUtilsTest : public ::testing::Test {
protected:
    explicit ServiceUtilsTest(bool withClient = true) {
        auto registry = std::make_shared<ServiceRegistry>();
        registry->registerService(std::make_unique<MessageQueueService>());
        if (withClient) {
            auto recording = std::make_unique<RecordingWSAPIService>();
            client = recording.get();
            registry->registerService(std::move(recording));
        }
        bus = registry->get<IMessageQueueService>()->queue();
        core.setServiceRegistry(std::move(registry));
        service = std::make_unique<Service>();
    }
    ~ServiceUtilsTest() override {
        service.reset();
        core.releaseServiceRegistry();
    }

    // From another thread, as the socket's network thread would.
    static void onWorker(const std::function<void()>& work) { std::thread(work).join(); }

    AppCoreCommon core;
    RecordingWSAPIService* client = nullptr;
    std::shared_ptr<MVMessageQueueImpl> bus;
    std::unique_ptr<Service> service;
    std::vector<std::string> calls;
    ServiceUtils::Callback record(const std::string& label) {
        return [this, label](const Message& m) {
            calls.push_back(label + " " + std::to_string(m.status()) + " " + m.text());
        };
    }
};

TEST_F(ServiceUtilsTest, HandleOwnsTheRequestAndCallbacksRunLaterOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    bool onMain = false;
    auto handle = service->sendRequest(
        RequestSpec("get-a", "a", "1.0"),
        [&](const Message& m) {
            onMain = std::this_thread::get_id() == mainThread;
            calls.push_back("answer " + m.text());
        },
        record("error"));
    ASSERT_TRUE(handle);
    onWorker(
        [&] { client->requests.back()->complete(message(R"({"name":"a","status":2000,"msg":{"v":1}})")); });
    EXPECT_TRUE(calls.empty());
    bus->processTasks();
    EXPECT_EQ(calls, (std::vector<std::string>{R"(answer {"v":1})"}));
    EXPECT_TRUE(onMain);

    // The client and the request's callbacks have let it go: the handle still holds it.
    client->requests.clear();
    EXPECT_EQ(handle->state(), wsapi::IWSAPIResponse::Completed);
    handle->cancel();
    EXPECT_EQ(handle->answer()->status(), 2000);
}

TEST_F(ServiceUtilsTest, FailedRequestIsLoggedAndReachesItsErrorCallback) {
    test::LogCapture log;
    service->sendRequest(RequestSpec("get-a", "a", "1.0"), record("answer"), record("error"));
    service->sendRequest(RequestSpec("get-b", "b", "1.0"), nullptr, nullptr);
    client->requests[0]->complete(Message("a", 4001));
    client->requests[1]->complete(Message("b", wsapi::RequestTimedOut));
    EXPECT_TRUE(calls.empty());
    bus->processTasks();
    EXPECT_EQ(calls, (std::vector<std::string>{"error 4001 "}));
    EXPECT_TRUE(log.hasError("WS:get-a -> "));
    EXPECT_TRUE(log.hasError("WS:get-b -> "));

    // A large failed answer is logged as its head and its length.
    log.clear();
    service->sendRequest(RequestSpec("get-c", "c", "1.0"), nullptr, nullptr);
    client->requests[2]->complete(
        message(R"({"name":"c","status":4001,"msg":")" + std::string(1 << 20, 'c') + "\"}"));
    bus->processTasks();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_LT(log.errors()[0].size(), logExcerptBytes + 100);
    EXPECT_TRUE(log.hasError(" bytes)"));
}

class ServiceUtilsWithoutClientTest : public ServiceUtilsTest {
protected:
    ServiceUtilsWithoutClientTest()
        : ServiceUtilsTest(false) {}
};

TEST_F(ServiceUtilsWithoutClientTest, RequestsFailAtOnce) {
    EXPECT_FALSE(service->sendRequest(RequestSpec("get-a", "a", "1.0"), record("answer"), record("error")));
    EXPECT_EQ(calls, (std::vector<std::string>{"error -10 "}));
    service->listenWSEvent("quote", record("quote"));
}

TEST_F(ServiceUtilsTest, ListenersKeepToTheirMicroserviceAndGetSuccessfulEventsOnly) {
    test::LogCapture log;
    service->listenWSEvent("quote", record("replaced"), "ms1");
    service->listenWSEvent("quote", record("ms1"), "ms1");
    service->listenWSEvent("quote", record("any"));
    onWorker([&] {
        client->signals["quote"].emit(message(R"({"name":"quote","microserviceName":"ms1","msg":1})"));
        client->signals["quote"].emit(message(R"({"name":"quote","microserviceName":"ms2","msg":2})"));
        client->signals["quote"].emit(message(R"({"name":"quote","microserviceName":"ms1","status":4000})"));
    });
    EXPECT_TRUE(calls.empty());
    bus->processTasks();
    EXPECT_EQ(calls, (std::vector<std::string>{"ms1 0 1", "any 0 1", "any 0 2"}));
    EXPECT_TRUE(log.hasError("WS:quote -> "));

    calls.clear();
    service->unlistenWSEvent("quote", "ms1");
    client->signals["quote"].emit(message(R"({"name":"quote","microserviceName":"ms1","msg":3})"));
    service->unlistenAllWSEvents();
    client->signals["quote"].emit(message(R"({"name":"quote","msg":4})"));
    bus->processTasks();
    EXPECT_EQ(calls, (std::vector<std::string>{"any 0 3"}));
}

TEST_F(ServiceUtilsTest, SimpleSubscriptionsAreKeptPerKeyAndRoutingFilters) {
    const json::JsonValue one = json::parseString(R"({"active":1})");
    const json::JsonValue two = json::parseString(R"({"active":2})");
    service->subscribeWSSimple(SubscriptionSpec("candles", "ms", "1.0").withRoutingFilters(one), true);
    service->subscribeWSSimple(SubscriptionSpec("candles", "ms", "1.0").withRoutingFilters(one), true);
    service->subscribeWSSimple(SubscriptionSpec("candles", "ms", "1.0").withRoutingFilters(two), true);
    EXPECT_EQ(client->madeSubscriptions.size(), 2u);
    EXPECT_TRUE(service->isSubscribedWS("candles", "ms", two));
    EXPECT_TRUE(service->isSubscribedWS("ms.candles", "", std::nullopt));
    EXPECT_FALSE(service->isSubscribedWS("candles", "", std::nullopt));

    service->unsubscribeWSSimple("candles", "ms", json::parseString(R"({"active":3})"));
    EXPECT_EQ(service->simpleSubscriptionCount(), 2u);
    service->unsubscribeWSSimple("candles", "ms", one);
    EXPECT_EQ(service->simpleSubscriptionCount(), 1u);
    EXPECT_FALSE(service->isSubscribedWS("candles", "ms", one));
    service->subscribeWSSimple(SubscriptionSpec("candles", "ms", "1.0").withRoutingFilters(one), true);
    service->unsubscribeWSSimple("candles", "ms", std::nullopt);
    EXPECT_EQ(service->simpleSubscriptionCount(), 0u);
}

TEST_F(ServiceUtilsTest, OnlyInactiveSubscriptionsAreRenewedAfterTheLogin) {
    service->subscribeWSSimple(SubscriptionSpec("a"), false);
    service->subscribeWSSimple(SubscriptionSpec("b"), false);
    client->madeSubscriptions[0]->setStatus(wsapi::IWSAPISubscription::Inactive);
    client->madeSubscriptions[1]->setStatus(wsapi::IWSAPISubscription::Subscribed);
    bus->post<EventUpdateSubscribes>();
    EXPECT_EQ(client->madeSubscriptions[0]->resubscribeCount, 1);
    EXPECT_EQ(client->madeSubscriptions[1]->resubscribeCount, 0);
    // The service's subscriptions go with it.
    service.reset();
    bus->post<EventUpdateSubscribes>();
    EXPECT_EQ(client->madeSubscriptions[0]->resubscribeCount, 1);
}

} // namespace
