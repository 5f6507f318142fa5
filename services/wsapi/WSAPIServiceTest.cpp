// The websocket API client's routing of incoming frames, fed as its sockets would feed them.
#include "services/wsapi/WSAPIService.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/http/Uri.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/testing/AllLogs.h"

#include <gtest/gtest.h>

namespace {

using namespace F2;
using namespace F2::services::wsapi;
using F2::services::wsapi::testing::AllLogs;

// A client in an application core whose requests named "get-..." count as sent without a socket (they
// are disabled), so that frames fed to the channel can answer them.
class WSAPIServiceTest : public ::testing::Test {
protected:
    WSAPIServiceTest() {
        core.setLocalStorage(std::make_unique<LocalStorage>(folder.file("localstorage")));
        AppCoreCommon::localStorage()->setValue(WSAPIService::kDisabledRequestsKey, "get-a,get-b");
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        auto service = std::make_unique<WSAPIService>();
        client = service.get();
        registry->registerService(std::move(service));
        bus = registry->get<services::IMessageQueueService>()->queue();
        core.setServiceRegistry(std::move(registry));
        received = bus->subscribe<services::WSAPIEventReceived>(
            [this](const std::string& channel, const Message& message) {
                routed.push_back(channel + " " + message.name());
            });
    }
    ~WSAPIServiceTest() override { core.releaseServiceRegistry(); }

    void feed(const std::string& text, const std::string& channel = "default") {
        client->receiveTextForTesting(channel, text.c_str(), text.size());
        bus->processTasks();
    }
    std::shared_ptr<IWSAPIResponse> send(const std::string& name, const std::string& answerName) {
        return client->sendRequest(RequestSpec(name, answerName, "1.0"), "default", false);
    }

    test::TempDir folder;
    AppCoreCommon core;
    WSAPIService* client = nullptr;
    std::shared_ptr<MVMessageQueueImpl> bus;
    std::vector<std::string> routed;
    std::shared_ptr<MVMessageHandlerImpl<services::WSAPIEventReceived>> received;
};

TEST_F(WSAPIServiceTest, AnswersAndAcknowledgementsReachOnlyTheirOwnRequest) {
    const auto first = send("get-a", "a");
    const auto second = send("get-b", "a");
    const std::string firstId = first->spec().requestId();
    const std::string secondId = second->spec().requestId();

    feed(R"({"name":"result","request_id":")" + firstId + R"(","msg":{}})");     // no "success": fine
    feed(R"({"name":"result","request_id":"unknown","msg":{"success":false}})"); // nobody's
    feed(R"({"name":"a","request_id":")" + secondId + R"(","msg":{"n":2}})");
    EXPECT_FALSE(first->answer());
    ASSERT_TRUE(second->answer());
    EXPECT_EQ(second->answer()->text(), R"({"n":2})");
    feed(R"({"name":"a","request_id":")" + firstId + R"(","msg":{"n":1}})");
    ASSERT_TRUE(first->answer());
    EXPECT_EQ(first->answer()->text(), R"({"n":1})");
    // Acknowledgements stay with the client; answers go on the bus too.
    EXPECT_EQ(routed, (std::vector<std::string>{"default a", "default a"}));

    const auto refused = send("get-a", "a");
    feed(R"({"name":"result","request_id":")" + refused->spec().requestId() +
         R"(","msg":{"success":"false","reason":"busy"}})");
    ASSERT_TRUE(refused->answer());
    EXPECT_EQ(refused->answer()->status(), InvalidCommand);
    EXPECT_EQ(refused->answer()->name(), "busy");
}

TEST_F(WSAPIServiceTest, ListenerRecordsAreReused) {
    for (int i = 0; i < 50; ++i) {
        const auto request = send("get-a", "a");
        feed(R"({"name":"a","request_id":")" + request->spec().requestId() + R"("})");
        ASSERT_TRUE(request->answer());
    }
    EXPECT_LE(client->listenerPoolForTesting().allocatedCount(), 2u);
}

TEST_F(WSAPIServiceTest, FramesThatAreNotMessagesAreDropped) {
    // A channel with SockJS framing; nothing listens where it connects.
    client->connect("sockjs", core::http::Uri("wss://127.0.0.1:1/"), 1);
    // Observers see every frame, dropped or not.
    std::vector<std::string> observed;
    const int observer = client->addFrameObserver(
        [&](const char* data, std::size_t size, bool) { observed.emplace_back(data, size); }, "sockjs");
    struct Case {
        const char* label;
        const char* frame;
        const char* channel;
        const char* logged; // part of the error line; null: none
        bool routed;
    };
    const Case cases[] = {
        {"SockJS open", "o", "sockjs", nullptr, false},
        {"SockJS heartbeat", "h", "sockjs", nullptr, false},
        {"SockJS close", R"(c[3000,"Go away!"])", "sockjs", nullptr, false},
        {"SockJS message", R"(a["{\"name\":\"quote\",\"msg\":1}"])", "sockjs", nullptr, true},
        {"SockJS other", "x", "sockjs", "Dropped message 'x' on channel 'sockjs'", false},
        {"not JSON", "{oops", "default", "Dropped message '{oops' on channel 'default'", false},
        {"status -3", R"({"name":"quote","status":-3})", "default", "Dropped message", false},
        {"no status", R"({"name":"quote","msg":2})", "default", nullptr, true},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        routed.clear();
        feed(c.frame, c.channel);
        EXPECT_EQ(!routed.empty(), c.routed) << c.label;
        // The failed connection of the SockJS channel may log meanwhile: only drops count here.
        if (c.logged)
            EXPECT_TRUE(log.hasError(c.logged)) << c.label;
        else
            EXPECT_FALSE(log.hasError("Dropped")) << c.label;
    }
    EXPECT_EQ(observed.size(), 5u);
    client->removeFrameObserver(observer, "sockjs");
    feed("o", "sockjs");
    EXPECT_EQ(observed.size(), 5u);
}

TEST_F(WSAPIServiceTest, TrafficLogMasksTheSessionValues) {
    client->enableTrafficLog("default");
    AllLogs log;
    const std::string authenticate =
        R"({"name":"authenticate","request_id":"1","local_time":5,"msg":{"ssid":"s3cr3t","protocol":3,)"
        R"("session_id":"sess-77","client_session_id":"client-88"}})";
    client->sendText(authenticate.c_str(), authenticate.size(), "default");
    feed(R"({"name":"authenticated","msg":true,"client_session_id":"client-99","token":"t0k3n"})");
    const auto lines = log.errors();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        for (const char* secret : {"s3cr3t", "sess-77", "client-88", "client-99", "t0k3n"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find(R"("protocol":3)"), std::string::npos);

    client->disableTrafficLog("default");
    log.clear();
    feed(R"({"name":"quote","msg":1})");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(WSAPIServiceTest, RequestOnAChannelNeverConnectedFailsAtOnce) {
    const auto request = client->sendRequest(RequestSpec("get-c", "c", "1.0"), "default", true);
    ASSERT_TRUE(request->answer());
    EXPECT_EQ(request->answer()->status(), WebSocketError);
    EXPECT_TRUE(client->pendingRequests("default").empty());
}

} // namespace
