// The client over real sockets against a peer written byte by byte: handshakes, frames as they go out,
// frames that must fail the connection, redirects and TLS.
#include "engine/net/websocket/WebSocket.h"

#include "engine/base/ProcessValues.h"
#include "engine/net/testing/ServerFrames.h"
#include "engine/net/testing/WebSocketObserver.h"
#include "engine/net/testing/WebSocketPeer.h"

#include <gtest/gtest.h>

namespace {

using F2::WebSocket;
using F2::testing::WebSocketObserver;
using F2::testing::WebSocketPeer;
using Connection = WebSocketPeer::Connection;
using Bytes = std::vector<std::uint8_t>;
using States = std::vector<WebSocket::ReadyState>;

Bytes frame(std::uint8_t first, const std::string& payload) {
    return F2::testing::serverFrame(first, payload);
}

Bytes header(const WebSocketPeer::Frame& frame, std::size_t count) {
    return Bytes(frame.header.begin(), frame.header.begin() + static_cast<std::ptrdiff_t>(count));
}

// What the peer saw, handed to the test thread as it comes.
class Seen {
public:
    void add(const WebSocketPeer::Frame& frame) {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(frame);
        m_changed.notify_all();
    }
    void setHead(const std::string& head) {
        std::lock_guard lock(m_mutex);
        m_heads.push_back(head);
    }
    void finish(bool ended) {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_ended = ended;
        m_changed.notify_all();
    }
    bool waitFrames(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_frames.size() >= count; });
    }
    bool waitFinished() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_finished; });
    }
    std::vector<WebSocketPeer::Frame> frames() {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::vector<std::string> heads() {
        std::lock_guard lock(m_mutex);
        return m_heads;
    }
    bool ended() {
        std::lock_guard lock(m_mutex);
        return m_ended;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<WebSocketPeer::Frame> m_frames;
    std::vector<std::string> m_heads;
    bool m_finished = false;
    bool m_ended = false;
};

// Reads the client's frames into `seen` until the connection ends.
void readAll(Connection& connection, Seen& seen) {
    while (auto sent = connection.readFrame())
        seen.add(*sent);
    seen.finish(connection.readEnd());
}

// A client with the observer of its callbacks, which outlives it.
struct Client {
    WebSocketObserver observer;
    WebSocket socket;

    Client() { observer.watch(socket); }
    bool open(const std::string& url) { return socket.open(url); }
    // Opens and waits until the connection is over; its error code, or -1 when it did not get that far.
    int runToEnd(const std::string& url) {
        if (!socket.open(url) || !observer.waitForState(WebSocket::Closed))
            return -1;
        return socket.errorCode();
    }
    States states() { return observer.states(); }
};

class WebSocketTest : public ::testing::Test {
protected:
    void TearDown() override { F2::setCaFilePath(""); }
};

TEST_F(WebSocketTest, HeadSplitAcrossWritesAndAFrameBehindItAreTaken) {
    Seen seen;
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        seen.setHead(connection.readHead());
        const std::string head = connection.switchingHead();
        connection.write(head.substr(0, 20));
        Bytes rest(head.begin() + 20, head.end());
        const Bytes message = frame(0x81, "first");
        rest.insert(rest.end(), message.begin(), message.end());
        connection.write(rest);
        readAll(connection, seen);
    });
    Client client;
    ASSERT_TRUE(client.open(peer.url("/socket/Path")));
    EXPECT_FALSE(client.open(peer.url()));
    ASSERT_TRUE(client.observer.waitForMessages(1));
    EXPECT_EQ(client.observer.messages()[0].bytes, "first");
    EXPECT_FALSE(client.observer.messages()[0].binary);
    EXPECT_EQ(client.socket.lastPayloadSize(), 5u);
    ASSERT_TRUE(client.socket.sendText("hi", 0));
    ASSERT_TRUE(seen.waitFrames(1));
    EXPECT_EQ(seen.heads().at(0).rfind("GET /socket/Path HTTP/1.1\r\nHost: 127.0.0.1\r\n", 0), 0u);
    const auto sent = seen.frames().at(0);
    // Without an extension answer nothing is compressed.
    EXPECT_EQ(sent.header[0], 0x81);
    EXPECT_TRUE(sent.masked());
    EXPECT_EQ(sent.text(), "hi");
}

TEST_F(WebSocketTest, FramesGoOutInTheShortestFormAndPingAndCloseAreAnswered) {
    Seen seen;
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        connection.accept();
        for (int i = 0; i < 3; ++i) {
            if (auto sent = connection.readFrame())
                seen.add(*sent);
        }
        connection.write(frame(0x89, "abc"));
        for (int i = 0; i < 2; ++i) {
            if (auto sent = connection.readFrame())
                seen.add(*sent);
        }
        connection.write(frame(0x88, ""));
        seen.finish(connection.readEnd());
    });
    const auto connects = WebSocket::trafficStats()->connects.load();
    const auto disconnects = WebSocket::trafficStats()->disconnects.load();
    WebSocket::resetTrafficStats();
    std::mutex sentMutex;
    std::vector<std::uint32_t> sentSizes;
    Client client;
    WebSocket& socket = client.socket;
    socket.setStatsEnabled(true);
    socket.setSentCallback([&](const std::uint8_t*, std::uint32_t size) {
        std::lock_guard lock(sentMutex);
        sentSizes.push_back(size);
    });
    EXPECT_FALSE(socket.sendText("early", 0));
    EXPECT_FALSE(socket.close());
    ASSERT_TRUE(socket.open(peer.url()));
    ASSERT_TRUE(client.observer.waitForState(WebSocket::Open));
    EXPECT_TRUE(socket.sendText(nullptr, 0));
    EXPECT_FALSE(socket.sendText("", 0));
    EXPECT_TRUE(socket.sendText(std::string(125, 'a').c_str(), 125));
    EXPECT_TRUE(socket.sendText(std::string(126, 'b').c_str(), 126));
    const Bytes big(65536, 0x5A);
    EXPECT_TRUE(socket.sendBinary(big.data(), static_cast<std::uint32_t>(big.size())));
    // The pong must be out before the close.
    ASSERT_TRUE(seen.waitFrames(4));
    EXPECT_TRUE(socket.close());
    ASSERT_TRUE(client.observer.waitForState(WebSocket::Closed));
    ASSERT_TRUE(seen.waitFinished());

    const auto frames = seen.frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(header(frames[0], 2), (Bytes{0x81, 0xFD}));
    EXPECT_EQ(frames[0].text(), std::string(125, 'a'));
    EXPECT_EQ(header(frames[1], 4), (Bytes{0x81, 0xFE, 0x00, 0x7E}));
    EXPECT_EQ(header(frames[2], 10), (Bytes{0x82, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(frames[2].payload, big);
    EXPECT_EQ(header(frames[3], 2), (Bytes{0x8A, 0x83}));
    EXPECT_EQ(frames[3].text(), "abc");
    EXPECT_EQ(header(frames[4], 2), (Bytes{0x88, 0x80}));
    EXPECT_TRUE(seen.ended());
    EXPECT_EQ(socket.errorCode(), WebSocket::NoError);
    EXPECT_EQ(client.observer.states(),
              (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed}));
    {
        std::lock_guard lock(sentMutex);
        EXPECT_EQ(sentSizes, (std::vector<std::uint32_t>{131, 134, 65550}));
    }
    EXPECT_EQ(WebSocket::trafficStats()->connects.load(), connects + 1);
    EXPECT_EQ(WebSocket::trafficStats()->disconnects.load(), disconnects + 1);
    EXPECT_GT(WebSocket::trafficStats()->sent.load(), 65550);
    WebSocket::resetTrafficStats();
    EXPECT_EQ(WebSocket::trafficStats()->sent.load(), 0);
    EXPECT_EQ(WebSocket::trafficStats()->connects.load(), connects + 1);
}

TEST_F(WebSocketTest, CloseFromTheServerIsAnsweredWithItsCode) {
    Seen seen;
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        connection.accept();
        connection.write(frame(0x88, std::string("\x0F\xA0") + "bye"));
        readAll(connection, seen);
    });
    Client client;
    EXPECT_EQ(client.runToEnd(peer.url()), WebSocket::NoError);
    ASSERT_TRUE(seen.waitFinished());
    ASSERT_EQ(seen.frames().size(), 1u);
    EXPECT_EQ(seen.frames()[0].opcode(), 8);
    EXPECT_EQ(seen.frames()[0].closeCode(), 4000);
    EXPECT_TRUE(seen.ended());
    EXPECT_EQ(client.states(),
              (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed}));
}

TEST_F(WebSocketTest, DestroyingAnOpenClientSendsACloseAndWaitsForItsThreads) {
    Seen seen;
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        connection.accept();
        readAll(connection, seen);
    });
    WebSocketObserver observer;
    {
        WebSocket socket;
        observer.watch(socket);
        ASSERT_TRUE(socket.open(peer.url()));
        ASSERT_TRUE(observer.waitForState(WebSocket::Open));
    }
    EXPECT_EQ(observer.states(),
              (States{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed}));
    ASSERT_TRUE(seen.waitFinished());
    ASSERT_EQ(seen.frames().size(), 1u);
    EXPECT_EQ(header(seen.frames()[0], 2), (Bytes{0x88, 0x80}));
}

// The peer answers a close at once and hangs up, so the network thread may report Closed while close()
// or the destructor is still at work; Closed must stay the state and the last report.
TEST_F(WebSocketTest, ClosedIsTheLastReportHoweverFastThePeerAnswersAClose) {
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        connection.accept();
        if (const auto sent = connection.readFrame(); sent && sent->opcode() == 8)
            connection.write(frame(0x88, ""));
    });
    const States once{WebSocket::Connecting, WebSocket::Open, WebSocket::Closing, WebSocket::Closed};
    const auto rounds = [&](int count) {
        States states;
        for (int i = 0; i < count; ++i)
            states.insert(states.end(), once.begin(), once.end());
        return states;
    };
    {
        // Held where the close frame is queued until the network thread has reported Closed.
        Client client;
        client.socket.setCloseQueuedHookForTesting(
            [&] { EXPECT_TRUE(client.observer.waitForState(WebSocket::Closed)); });
        ASSERT_TRUE(client.open(peer.url()));
        ASSERT_TRUE(client.observer.waitForState(WebSocket::Open));
        EXPECT_TRUE(client.socket.close());
        EXPECT_EQ(client.socket.readyState(), WebSocket::Closed);
        EXPECT_EQ(client.states(), once);
        // The client can connect again, as a channel's reconnect does.
        ASSERT_TRUE(client.open(peer.url()));
        ASSERT_TRUE(client.observer.waitForState(WebSocket::Open));
    }
    WebSocketObserver observer;
    {
        WebSocket socket;
        observer.watch(socket);
        socket.setCloseQueuedHookForTesting([&] { EXPECT_TRUE(observer.waitForState(WebSocket::Closed)); });
        ASSERT_TRUE(socket.open(peer.url()));
        ASSERT_TRUE(observer.waitForState(WebSocket::Open));
    }
    EXPECT_EQ(observer.states(), once);

    // The same without holding anything, many times over on one client.
    Client client;
    constexpr int kRounds = 100;
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(client.open(peer.url())) << "round " << i;
        ASSERT_TRUE(client.observer.waitForState(WebSocket::Open)) << "round " << i;
        ASSERT_TRUE(client.socket.close()) << "round " << i;
        ASSERT_TRUE(client.observer.waitForStates(once.size() * (i + 1u))) << "round " << i;
        ASSERT_TRUE(client.observer.waitForState(WebSocket::Closed)) << "round " << i;
    }
    EXPECT_EQ(client.states(), rounds(kRounds));
}

TEST_F(WebSocketTest, ServerThatNeverAnswersIsLeftAfterTheWaitLimit) {
    WebSocketPeer peer;
    peer.serve([&](Connection& connection, int) {
        connection.readHead();
        connection.readEnd();
    });
    Client client;
    client.socket.setWaitLimit(std::chrono::milliseconds(1000));
    ASSERT_TRUE(client.open(peer.url()));
    ASSERT_TRUE(client.observer.waitForState(WebSocket::Connecting));
    // Nothing goes out before the handshake is through.
    EXPECT_FALSE(client.socket.close());
    EXPECT_FALSE(client.socket.sendText("early", 0));
    EXPECT_FALSE(client.open(peer.url()));
    ASSERT_TRUE(client.observer.waitForState(WebSocket::Closed));
    EXPECT_EQ(client.socket.errorCode(), WebSocket::NoError);
    EXPECT_EQ(client.states(), (States{WebSocket::Connecting, WebSocket::Closed}));
}

TEST_F(WebSocketTest, UnacceptableAnswersFailTheHandshake) {
    struct Case {
        const char* what;
        std::function<std::string(Connection&)> answer;
    };
    const Case cases[] = {
        {"status 200",
         [](Connection&) { return std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); }},
        {"redirect without a Location",
         [](Connection&) { return std::string("HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"); }},
        {"wrong accept value",
         [](Connection&) {
             return std::string(
                 "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
         }},
        {"decoy X-Upgrade",
         [](Connection& c) {
             std::string head = c.switchingHead();
             head.replace(head.find("Upgrade: websocket"), 7, "X-Upgrade");
             return head;
         }},
        {"head longer than 16 KiB",
         [](Connection& c) {
             std::string head = c.switchingHead();
             return head.substr(0, head.size() - 2) + "X-Padding: " + std::string(17000, 'p') + "\r\n\r\n";
         }},
        {"head cut short", [](Connection& c) { return c.switchingHead().substr(0, 40); }},
        {"unknown extension", [](Connection& c) { return c.switchingHead("x-webkit-deflate-frame"); }},
    };
    for (const Case& c : cases) {
        WebSocketPeer peer;
        peer.serve([&](Connection& connection, int) {
            connection.readHead();
            connection.write(c.answer(connection));
        });
        Client client;
        EXPECT_EQ(client.runToEnd(peer.url()), WebSocket::HandshakeFailed) << c.what;
        EXPECT_EQ(client.states(), (States{WebSocket::Connecting, WebSocket::Closed})) << c.what;
        EXPECT_EQ(peer.connections(), 1) << c.what;
    }
}

TEST_F(WebSocketTest, RedirectIsFollowedAsWrittenUpToItsLimit) {
    {
        Seen seen;
        WebSocketPeer peer;
        peer.serve([&](Connection& connection, int index) {
            seen.setHead(connection.readHead());
            if (index == 0) {
                connection.write(
                    "HTTP/1.1 302 Found\r\nLocation: ws://127.0.0.1:" + std::to_string(peer.port()) +
                    "/Moved/Here\r\nContent-Length: 5\r\n\r\nmoved");
                return;
            }
            connection.write(connection.switchingHead());
            readAll(connection, seen);
        });
        Client client;
        ASSERT_TRUE(client.open(peer.url("/start")));
        ASSERT_TRUE(client.observer.waitForState(WebSocket::Open));
        const auto heads = seen.heads();
        ASSERT_EQ(heads.size(), 2u);
        EXPECT_EQ(heads[1].rfind("GET /Moved/Here HTTP/1.1\r\n", 0), 0u);
    }
    WebSocketPeer endless;
    endless.serve([&](Connection& connection, int) {
        connection.readHead();
        connection.write("HTTP/1.1 302 Found\r\nLocation: " + endless.url("/again") + "\r\n\r\n");
    });
    Client client;
    EXPECT_EQ(client.runToEnd(endless.url()), WebSocket::HandshakeFailed);
    EXPECT_EQ(endless.connections(), 1 + WebSocket::kMaxRedirects);
}

TEST_F(WebSocketTest, TlsChecksTheAuthorityAndTheHostNameAndNeverRedirectsToPlain) {
    Seen seen;
    WebSocketPeer peer(WebSocketPeer::Tls::Verified);
    peer.serve([&](Connection& connection, int index) {
        if (index == 0) {
            connection.accept();
            connection.write(frame(0x81, "secure"));
            readAll(connection, seen);
        } else {
            connection.readHead();
            connection.write("HTTP/1.1 302 Found\r\nLocation: ws://127.0.0.1:" + std::to_string(peer.port()) +
                             "/plain\r\n\r\n");
        }
    });
    // The system's authorities do not know the peer's.
    EXPECT_EQ(Client().runToEnd(peer.url()), WebSocket::ConnectFailed);
    F2::setCaFilePath(peer.caFile());
    {
        Client client;
        ASSERT_TRUE(client.open(peer.url()));
        ASSERT_TRUE(client.observer.waitForMessages(1));
        EXPECT_EQ(client.observer.messages()[0].bytes, "secure");
    }
    EXPECT_EQ(Client().runToEnd(peer.url()), WebSocket::HandshakeFailed);

    WebSocketPeer wrongHost(WebSocketPeer::Tls::WrongHost);
    wrongHost.serve([](Connection& connection, int) { connection.accept(); });
    F2::setCaFilePath(wrongHost.caFile());
    Client client;
    EXPECT_EQ(client.runToEnd(wrongHost.url()), WebSocket::ConnectFailed);
    EXPECT_EQ(client.states(), (States{WebSocket::Connecting, WebSocket::Closed}));
}

// Each fault ends the connection with ProtocolError after the client said why in a close frame, and
// nothing of it reaches the message callback.
TEST_F(WebSocketTest, FramesThatBreakTheProtocolFailTheConnectionCleanly) {
    const auto longLength = [](std::uint64_t length, std::size_t follow) {
        Bytes out{0x82, 127};
        for (int i = 7; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        out.resize(out.size() + follow, 'A');
        return out;
    };
    const Bytes bomb = F2::testing::deflateBomb(32);
    Bytes bombFrame{0xC2, 126, static_cast<std::uint8_t>(bomb.size() >> 8),
                    static_cast<std::uint8_t>(bomb.size())};
    bombFrame.insert(bombFrame.end(), bomb.begin(), bomb.end());
    ASSERT_LT(bomb.size(), 65536u);
    struct Case {
        const char* what;
        Bytes frames;
        std::uint16_t code;
        const char* extensions;
    };
    const Case cases[] = {
        {"length 2^63", longLength(1ull << 63, 16), 1002, ""},
        {"length 2^32 + 5", longLength((1ull << 32) + 5, 5), 1009, ""},
        {"length over the limit", longLength(2 << 20, 0), 1009, ""},
        {"reserved opcode", frame(0x83, "x"), 1002, ""},
        {"masked server frame", Bytes{0x81, 0x82, 1, 2, 3, 4, 'o' ^ 1, 'k' ^ 2}, 1002, ""},
        {"invalid UTF-8 text", frame(0x81, "caf\xC3"), 1007, ""},
        {"RSV1 without permessage-deflate", frame(0xC1, "x"), 1002, ""},
        {"deflate bomb", bombFrame, 1009, "permessage-deflate"},
    };
    for (const Case& c : cases) {
        Seen seen;
        WebSocketPeer peer;
        peer.serve([&](Connection& connection, int) {
            connection.accept(c.extensions);
            connection.write(c.frames);
            // Whatever came before the fault was delivered; a trailing good frame must not be.
            connection.write(frame(0x81, "after"));
            readAll(connection, seen);
        });
        Client client;
        client.socket.setMaxMessageSize(1 << 20);
        const long before = F2::testing::peakResidentKiB();
        EXPECT_EQ(client.runToEnd(peer.url()), WebSocket::ProtocolError) << c.what;
        EXPECT_LT(F2::testing::peakResidentKiB() - before, 24 * 1024) << c.what << ": KiB more at the peak";
        EXPECT_TRUE(client.observer.messages().empty()) << c.what;
        ASSERT_TRUE(seen.waitFinished()) << c.what;
        ASSERT_EQ(seen.frames().size(), 1u) << c.what;
        EXPECT_EQ(seen.frames()[0].opcode(), 8) << c.what;
        EXPECT_EQ(seen.frames()[0].closeCode(), c.code) << c.what;
    }
}

} // namespace
