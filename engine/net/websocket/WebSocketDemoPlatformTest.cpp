// The client against the demo platform's websocket endpoint over WSS with the test authority.
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/TrafficSnifferLog.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/testing/DemoPlatform.h"
#include "engine/net/testing/WebSocketObserver.h"
#include "engine/net/websocket/WebSocket.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using F2::WebSocket;
using F2::testing::DemoPlatform;
using F2::testing::WebSocketObserver;
using States = std::vector<WebSocket::ReadyState>;

class WebSocketDemoPlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_platform = new DemoPlatform(); }
    static void TearDownTestSuite() {
        delete s_platform;
        s_platform = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_platform->isRunning()) << "the demo platform did not start";
        F2::setCaFilePath(s_platform->caFile());
        s_platform->setFaults(
            R"({"delay_ms":0,"drop":false,"drop_count":0,"refuse":false,"path_prefix":""})");
        s_platform->clearLog();
    }
    void TearDown() override { F2::setCaFilePath(""); }

    void openSocket() {
        m_observer.watch(m_socket);
        ASSERT_TRUE(m_socket.open(s_platform->wsUrl()));
        ASSERT_TRUE(m_observer.waitForState(WebSocket::Open));
    }

    // Whether the platform logged such a frame, asking until it did or a few seconds passed.
    bool platformLogged(const std::string& direction, const std::string& type, const std::string& data) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            for (const auto& frame : s_platform->frames()) {
                if (frame.direction == direction && frame.type == type && frame.data == data)
                    return true;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    static DemoPlatform* s_platform;
    WebSocketObserver m_observer;
    WebSocket m_socket;
};

DemoPlatform* WebSocketDemoPlatformTest::s_platform = nullptr;

TEST_F(WebSocketDemoPlatformTest, MessagesTravelCompressedBothWays) {
    std::mutex mutex;
    std::vector<std::uint8_t> firstBytes;
    m_socket.setSentCallback([&](const std::uint8_t* frame, std::uint32_t) {
        std::lock_guard lock(mutex);
        firstBytes.push_back(frame[0]);
    });
    openSocket();
    std::string quotes;
    while (quotes.size() < 40000)
        quotes += R"({"name":"quote","msg":{"active_id":76,"value":1.08512,"ask":1.08514,"bid":1.0851}},)";
    std::vector<std::uint8_t> noise(70000);
    std::uint32_t state = 12345;
    for (auto& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    ASSERT_TRUE(m_socket.sendText("hello", 0));
    ASSERT_TRUE(m_socket.sendText(quotes.c_str(), static_cast<std::uint32_t>(quotes.size())));
    ASSERT_TRUE(m_observer.waitForMessages(2));
    // The echo of the quotes came compressed: far fewer bytes on the wire than in the message.
    EXPECT_LT(m_socket.lastPayloadSize(), quotes.size() / 10);
    ASSERT_TRUE(m_socket.sendBinary(noise.data(), static_cast<std::uint32_t>(noise.size())));
    ASSERT_TRUE(m_observer.waitForMessages(3));

    const auto messages = m_observer.messages();
    EXPECT_EQ(messages[0].bytes, "hello");
    EXPECT_EQ(messages[1].bytes, quotes);
    EXPECT_TRUE(messages[2].binary);
    EXPECT_EQ(messages[2].bytes, std::string(noise.begin(), noise.end()));
    EXPECT_TRUE(platformLogged("in", "text", "hello"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(firstBytes, (std::vector<std::uint8_t>{0xC1, 0xC1, 0xC2}));
}

TEST_F(WebSocketDemoPlatformTest, FragmentedPushesArriveWholeAndKeepTheCompressorInStep) {
    openSocket();
    const std::string longText(3000, 'f');
    s_platform->control("POST", "/_demo/ws/push", R"({"text":")" + longText + R"(","fragments":4})");
    s_platform->control("POST", "/_demo/ws/push", R"({"text":"whole"})");
    s_platform->control("POST", "/_demo/ws/push", R"({"text":"bytes in three","binary":true,"fragments":3})");
    s_platform->control("POST", "/_demo/ws/push", R"({"text":")" + longText + R"("})");
    ASSERT_TRUE(m_observer.waitForMessages(4));
    const auto messages = m_observer.messages();
    EXPECT_EQ(messages[0].bytes, longText);
    EXPECT_EQ(messages[1].bytes, "whole");
    EXPECT_EQ(messages[2].bytes, "bytes in three");
    EXPECT_TRUE(messages[2].binary);
    EXPECT_EQ(messages[3].bytes, longText);
    EXPECT_EQ(m_socket.readyState(), WebSocket::Open);
}

TEST_F(WebSocketDemoPlatformTest, PingIsAnsweredWithItsPayload) {
    openSocket();
    s_platform->control("POST", "/_demo/ws/ping", R"({"data":"abc"})");
    // Frames are read in order: once the push behind the ping is here, the pong is queued.
    s_platform->control("POST", "/_demo/ws/push", R"({"text":"after the ping"})");
    ASSERT_TRUE(m_observer.waitForMessages(1));
    EXPECT_TRUE(platformLogged("in", "pong", "abc"));
}

TEST_F(WebSocketDemoPlatformTest, CloseHandshakeFromEitherSide) {
    openSocket();
    ASSERT_TRUE(m_socket.close());
    ASSERT_TRUE(m_observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(m_socket.errorCode(), WebSocket::NoError);
    EXPECT_EQ(m_observer.states(),
              (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed}));
    // The client's close frame carries no code, which the platform reads as 0.
    EXPECT_TRUE(platformLogged("in", "close", "0"));

    WebSocketObserver observer;
    WebSocket socket;
    observer.watch(socket);
    ASSERT_TRUE(socket.open(s_platform->wsUrl()));
    ASSERT_TRUE(observer.waitForState(WebSocket::Open));
    s_platform->control("POST", "/_demo/ws/close", R"({"frame":true,"code":4000})");
    ASSERT_TRUE(observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(socket.errorCode(), WebSocket::NoError);
    EXPECT_EQ(observer.states(),
              (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed}));
    EXPECT_TRUE(platformLogged("in", "close", "4000"));
}

TEST_F(WebSocketDemoPlatformTest, SilentServerIsLeftAfterTheWaitLimit) {
    m_socket.setWaitLimit(std::chrono::milliseconds(300));
    openSocket();
    s_platform->setFaults(R"({"drop":true})");
    ASSERT_TRUE(m_socket.sendText("anyone there?", 0));
    ASSERT_TRUE(m_observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(m_socket.errorCode(), WebSocket::NoError);
    EXPECT_TRUE(m_observer.messages().empty());
    EXPECT_TRUE(platformLogged("in", "text", "anyone there?"));
}

TEST_F(WebSocketDemoPlatformTest, ConnectionWithAServerDroppedWithoutACloseFrameEnds) {
    openSocket();
    s_platform->control("POST", "/_demo/ws/close", R"({"frame":false})");
    ASSERT_TRUE(m_observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(m_observer.states(), (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closed}));
}

// The network thread hands each message to the main thread as a task of the bus, which the main thread
// runs as its frame drains the incoming queue.
TEST_F(WebSocketDemoPlatformTest, MessagesReachTheMainThreadThroughTheBus) {
    F2::MVMessageQueueImpl bus("test");
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> received;
    bool allOnMain = true;
    m_observer.watch(m_socket);
    m_socket.setMessageCallback([&](const char* data, std::uint32_t size, bool) {
        bus.pushTask([&, text = std::string(data, size)]() mutable {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            received.push_back(std::move(text));
        });
    });
    ASSERT_TRUE(m_socket.open(s_platform->wsUrl()));
    ASSERT_TRUE(m_observer.waitForState(WebSocket::Open));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(m_socket.sendText(fmt::format(R"({{"name":"tick","n":{}}})", i).c_str(), 0));
    while (received.size() < 50) {
        auto task = bus.incoming().waitPopFor(std::chrono::seconds(10));
        ASSERT_TRUE(task.has_value());
        (*task)();
    }
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(received.front(), R"({"name":"tick","n":0})");
    EXPECT_EQ(received.back(), R"({"name":"tick","n":49})");
}

TEST_F(WebSocketDemoPlatformTest, HandshakeCarriesTheJarsCookiesAsTheyGoOnTheWireAndTheUserAgent) {
    F2::core::http::CookieJar jar;
    F2::core::http::Cookie cookie("lang", "en GB");
    cookie.domain = "127.0.0.1";
    cookie.secure = true;
    ASSERT_TRUE(jar.setCookie(cookie));
    m_socket.setCookieJar(&jar);
    F2::setApplicationUserAgent("Zurered/1.2.3 (test)");
    openSocket();
    F2::setApplicationUserAgent("");
    const auto requests = s_platform->requests("/echo/raw");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Cookie"), "lang=en%20GB");
    EXPECT_EQ(requests[0].header("Sec-WebSocket-Extensions"), "permessage-deflate");
    EXPECT_EQ(requests[0].header("Origin"), "wss://127.0.0.1");
    EXPECT_EQ(requests[0].header("User-Agent"), "Zurered/1.2.3 (test)");
}

TEST_F(WebSocketDemoPlatformTest, CertificateOfAnotherAuthorityIsRefused) {
    F2::setCaFilePath(s_platform->otherAuthority());
    m_observer.watch(m_socket);
    ASSERT_TRUE(m_socket.open(s_platform->wsUrl()));
    ASSERT_TRUE(m_observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(m_socket.errorCode(), WebSocket::ConnectFailed);
    EXPECT_TRUE(s_platform->requests("/echo/raw").empty());
}

TEST_F(WebSocketDemoPlatformTest, TrafficSnifferLogsMessagesWithTheirSecretsMasked) {
    F2::test::TempDir folder;
    auto& sniffer = F2::TrafficSnifferLog::instance();
    ASSERT_TRUE(sniffer.open(folder.file("sniffer.log")));
    openSocket();
    ASSERT_TRUE(
        m_socket.sendText(R"({"name":"authenticate","msg":{"ssid":"s3cr3t-session","protocol":3}})", 0));
    ASSERT_TRUE(m_observer.waitForMessages(1));
    const auto entries = sniffer.entries();
    sniffer.close();
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string& entry : entries) {
        EXPECT_NE(entry.find(R"("type":"websocket")"), std::string::npos) << entry;
        EXPECT_NE(entry.find(R"(\"ssid\":\"***\")"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("s3cr3t"), std::string::npos) << entry;
    }
    EXPECT_NE(entries[0].find(R"("direction":"sent")"), std::string::npos);
    EXPECT_NE(entries[1].find(R"("direction":"received")"), std::string::npos);
}

} // namespace
