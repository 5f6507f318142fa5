#include "engine/net/local/HttpListener.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/net/testing/LocalServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <http_parser.h>
#include <thread>

namespace F2::io {
namespace {

using F2::testing::SocketEnd;
using Clock = std::chrono::steady_clock;

SocketEnd connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return SocketEnd();
    }
    return SocketEnd(fd);
}

std::string untilClosed(const SocketEnd& client) {
    return client.receiveUntil([](const std::string&) { return false; }, std::chrono::seconds(10));
}

class HttpListenerTest : public ::testing::Test {
protected:
    HttpListenerTest() {
        m_listener.addGetHandler("/", [this](HttpListener::Context& context) {
            m_seen = context.method;
            const std::string page = "code=" + context.queryParam("code") +
                                     " method=" + context.queryParam("method") +
                                     " token=" + context.queryParam("token");
            context.responseBody.assign(page.begin(), page.end());
        });
        m_listener.addGetHandler("/empty", [](HttpListener::Context&) {});
        EXPECT_TRUE(m_listener.listen("127.0.0.1", 0, 5));
    }

    // Serves one connection on a thread of its own, as the sign-in does, while the client talks.
    std::string exchange(const std::string& request, bool* served = nullptr) {
        auto serving = std::async(std::launch::async, [this] { return m_listener.processRequest(-1); });
        SocketEnd client = connectTo(m_listener.port());
        client.send(request);
        const std::string answer = untilClosed(client);
        const bool result = serving.get();
        if (served)
            *served = result;
        return answer;
    }

    HttpListener m_listener;
    int m_seen = -1;
};

TEST_F(HttpListenerTest, TheRedirectReachesTheHandlerWithItsQuery) {
    EXPECT_NE(m_listener.port(), 0);
    bool served = false;
    EXPECT_EQ(exchange("GET /?code=a%2Fb&method=google HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", &served),
              "HTTP/1.0 200 OK\r\nContent-Length: 29\r\n\r\ncode=a/b method=google token=");
    EXPECT_TRUE(served);
    EXPECT_EQ(m_seen, HTTP_GET);
}

TEST_F(HttpListenerTest, AnswersFollowTheRoutesAndTheConnectionHeader) {
    const std::pair<const char*, const char*> cases[] = {
        {"GET /other HTTP/1.1\r\n\r\n", "HTTP/1.0 404 OK\r\nContent-Length: 13\r\n\r\n404 Not Found"},
        {"HEAD / HTTP/1.1\r\n\r\n", "HTTP/1.0 404 OK\r\nContent-Length: 13\r\n\r\n404 Not Found"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1",
         "HTTP/1.0 404 OK\r\nContent-Length: 13\r\n\r\n404 Not Found"},
        {"GET /empty HTTP/1.1\r\nConnection: keep-alive\r\n\r\n",
         "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n"},
        {"GET /empty HTTP/1.1\r\nConnection: upgrade\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n"},
    };
    for (const auto& [request, expected] : cases)
        EXPECT_EQ(exchange(request), expected) << request;
}

TEST_F(HttpListenerTest, QueriesAreSplitBeforeTheyAreDecoded) {
    const struct {
        const char* query;
        std::vector<std::pair<const char*, const char*>> params;
    } cases[] = {
        {"a=1&a=2", {{"a", "2"}}},
        {"%41=B", {{"A", "B"}}},
        {"a=b=c", {{"a", "b"}}},
        {"x=%26y%3Dz&k=v", {{"x", "&y=z"}, {"k", "v"}, {"y", ""}}},
        {"lone&k=1+2", {{"lone", ""}, {"k", "1+2"}}},
    };
    for (const auto& c : cases) {
        HttpListener::Context context;
        context.method = HTTP_GET;
        context.uri.parse(std::string("/?") + c.query);
        for (const auto& [name, value] : c.params)
            EXPECT_EQ(context.queryParam(name), value) << c.query << " " << name;
    }
    HttpListener::Context form;
    form.method = HTTP_POST;
    form.requestHeaders.add("Content-Type", "application/x-www-form-urlencoded");
    const std::string body = "token=t%3D1";
    form.requestBody.assign(body.begin(), body.end());
    EXPECT_EQ(form.queryParam("token"), "t=1");
}

TEST_F(HttpListenerTest, ARequestInPiecesIsAnsweredOnceItIsWhole) {
    auto serving = std::async(std::launch::async, [this] { return m_listener.processRequest(-1); });
    SocketEnd client = connectTo(m_listener.port());
    for (const char* piece : {"GET /?co", "de=x HTTP/1.1\r\nHo", "st: here\r\n", "\r\n"}) {
        client.send(piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(untilClosed(client), "HTTP/1.0 200 OK\r\nContent-Length: 21\r\n\r\ncode=x method= token=");
    EXPECT_TRUE(serving.get());
}

TEST_F(HttpListenerTest, SilentSlowAndMalformedClientsAreClosedUnanswered) {
    m_listener.setRequestTimeout(300);
    {
        SocketEnd silent = connectTo(m_listener.port());
        const auto started = Clock::now();
        EXPECT_FALSE(m_listener.processRequest(100));
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        EXPECT_TRUE(silent.peerClosed());
        EXPECT_EQ(untilClosed(silent), "");
    }
    {
        auto serving = std::async(std::launch::async, [this] { return m_listener.processRequest(-1); });
        SocketEnd slow = connectTo(m_listener.port());
        for (char c : std::string("GET / HTTP/1.1\r\n")) {
            if (!slow.send(std::string(1, c)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        EXPECT_FALSE(serving.get());
        EXPECT_EQ(untilClosed(slow), "");
    }
    for (const char* malformed : {"GARBAGE\r\n\r\n", "GET / HTTP/1.1\r\nContent-Length: x\r\n\r\n"}) {
        test::LogCapture log;
        bool served = true;
        EXPECT_EQ(exchange(malformed, &served), "") << malformed;
        EXPECT_FALSE(served);
        EXPECT_TRUE(log.hasWarning("malformed request"));
    }
}

TEST_F(HttpListenerTest, StoppingWakesAWaitingListenerAtOnce) {
    m_listener.setRequestTimeout(60000);
    auto waiting = std::async(std::launch::async, [this] { return m_listener.processRequest(-1); });
    SocketEnd silent = connectTo(m_listener.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto started = Clock::now();
    m_listener.stop();
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(m_listener.processRequest(-1));
}

TEST(HttpListenerPortTest, PortsOfBoundAndUnboundListeners) {
    HttpListener unbound;
    EXPECT_EQ(unbound.port(), 0);
    EXPECT_FALSE(unbound.processRequest(0));
    HttpListener first;
    ASSERT_TRUE(first.listen("127.0.0.1", 0, 5));
    HttpListener second;
    EXPECT_FALSE(second.listen("127.0.0.1", first.port(), 5));
    EXPECT_EQ(second.port(), 0);
}

} // namespace
} // namespace F2::io
