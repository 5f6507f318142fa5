#include "engine/net/local/LocalSocket.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/net/testing/LocalServer.h"

#include <condition_variable>
#include <gtest/gtest.h>

namespace F2::io {
namespace {

using F2::testing::LocalServer;
using F2::testing::ScopedRuntimeFolder;
using F2::testing::SocketEnd;

// What the socket's callbacks reported, waited for with a limit.
class Events {
public:
    void attach(LocalSocket& socket) {
        socket.onReadyRead = [this] { bump(m_readyRead); };
        socket.onDisconnected = [this] { bump(m_disconnected); };
    }
    template <typename Done> bool waitFor(Done done) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return done(); });
    }
    bool waitForDisconnection() {
        return waitFor([this] { return m_disconnected > 0; });
    }
    int disconnected() {
        std::lock_guard lock(m_mutex);
        return m_disconnected;
    }
    void bump(int& counter) {
        std::lock_guard lock(m_mutex);
        ++counter;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_readyRead = 0;
    int m_disconnected = 0;
};

std::string takeAll(LocalSocket& socket) {
    const auto bytes = socket.readAllBytes();
    return std::string(bytes.begin(), bytes.end());
}

class LocalSocketTest : public ::testing::Test {
protected:
    std::string socketPath() const { return m_runtime.folder() + "zurered_updateservice_socket"; }

    ScopedRuntimeFolder m_runtime;
};

TEST_F(LocalSocketTest, ANameIsLookedUpInTheRuntimeFolderUnlessItHoldsIt) {
    const std::string folder = m_runtime.folder();
    EXPECT_EQ(LocalSocket::pathFor("zurered_updateservice_socket"), folder + "zurered_updateservice_socket");
    EXPECT_EQ(LocalSocket::pathFor(folder + "other"), folder + "other");
    EXPECT_EQ(LocalSocket::pathFor("prefix" + folder + "x"), "prefix" + folder + "x");
}

TEST_F(LocalSocketTest, WithoutAServerTheSocketStaysClosed) {
    test::LogCapture log;
    LocalSocket socket;
    EXPECT_FALSE(socket.connectToServer("zurered_updateservice_socket"));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("IO error: LocalSocket: can't open"));
    EXPECT_FALSE(socket.isOpen());
    EXPECT_EQ(socket.name(), "");
    char byte;
    EXPECT_EQ(socket.read(&byte, 1), -1);
    EXPECT_EQ(socket.write("x", 1), -1);
}

TEST_F(LocalSocketTest, BytesTravelBothWaysUntilTheServerLeaves) {
    test::LogCapture log; // before the socket: its reader logs until the socket closes
    LocalServer server(socketPath());
    ASSERT_TRUE(server.listening());
    LocalSocket socket;
    Events events;
    events.attach(socket);
    int connected = 0;
    socket.onConnected = [&] { ++connected; };
    ASSERT_TRUE(socket.connectToServer("zurered_updateservice_socket"));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(socket.name(), socketPath());
    SocketEnd peer = server.accept();
    ASSERT_TRUE(peer.valid());

    EXPECT_EQ(takeAll(socket), "");
    ASSERT_TRUE(peer.send("from the service"));
    ASSERT_TRUE(events.waitFor([&] { return socket.bytesAvailable() == 16; }));
    EXPECT_EQ(takeAll(socket), "from the service");
    EXPECT_EQ(socket.write("to the service", 14), 14);
    EXPECT_EQ(peer.receiveUntil([](const std::string& got) { return got.size() >= 14; }), "to the service");

    EXPECT_FALSE(socket.connectToServer("zurered_updateservice_socket"));
    EXPECT_TRUE(log.hasError("IO error: Describer is busy"));
    EXPECT_TRUE(log.hasError("IO error: LocalSocket: can't set socket handle"));
    EXPECT_EQ(socket.write("still", 5), 5);
    EXPECT_EQ(peer.receiveUntil([](const std::string& got) { return got.size() >= 5; }), "still");

    log.clear();
    peer.close();
    ASSERT_TRUE(events.waitForDisconnection());
    EXPECT_TRUE(socket.isOpen());
    EXPECT_EQ(socket.write("lost", 4), -1);
    EXPECT_TRUE(log.hasError("IO error: LocalSocket: transmite error"));
    socket.close();
    socket.close();
    EXPECT_FALSE(socket.isOpen());
    EXPECT_EQ(events.disconnected(), 1);
}

TEST_F(LocalSocketTest, ClosingStopsTheReaderWithoutReportingADisconnection) {
    LocalServer server(socketPath());
    auto socket = std::make_unique<LocalSocket>();
    Events events;
    events.attach(*socket);
    ASSERT_TRUE(socket->connectToServer(socketPath()));
    SocketEnd peer = server.accept();
    socket.reset();
    EXPECT_TRUE(peer.peerClosed());
    EXPECT_EQ(events.disconnected(), 0);
}

TEST_F(LocalSocketTest, UnreadBytesBeyondTheLimitAreDroppedWhenMoreArrive) {
    LocalServer server(socketPath());
    LocalSocket socket;
    Events events;
    events.attach(socket);
    ASSERT_TRUE(socket.connectToServer("zurered_updateservice_socket"));
    SocketEnd peer = server.accept();
    ASSERT_TRUE(peer.send(std::string(20000, 'x')));
    ASSERT_TRUE(events.waitFor([&] { return socket.bytesAvailable() == 20000; }));
    ASSERT_TRUE(peer.send("tail"));
    ASSERT_TRUE(events.waitFor([&] { return socket.bytesAvailable() == 4; }));
    EXPECT_EQ(takeAll(socket), "tail");
}

} // namespace
} // namespace F2::io
