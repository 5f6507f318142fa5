#include "engine/net/local/MessageClient.h"

#include "engine/net/local/LocalSocket.h"
#include "engine/net/testing/LocalServer.h"
#include "engine/text/Base64.h"

#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace F2::io {
namespace {

std::vector<Message> readFrames(const std::vector<std::string>& pieces) {
    std::vector<Message> messages;
    FrameReader reader;
    reader.onFrame = [&](const Message& message) { messages.push_back(message); };
    for (const std::string& piece : pieces)
        reader.feed(piece);
    return messages;
}

std::string frameOfJson(const std::string& json) {
    return "{" + base64Encode(json) + "}";
}

TEST(MessageTest, JsonKeepsTheParametersInKeyOrderAndEscapesText) {
    Message hello{"hello", {}};
    hello.setParameter("user-id", "0");
    EXPECT_EQ(hello.toJson(), R"({"type":"hello","parameters":[{"user-id":"0"}]})");

    Message message{"update-found", {}};
    message.setParameter("b", "2");
    message.setParameter("a", "say \"hi\"\n\\ é");
    EXPECT_EQ(message.toJson(),
              R"({"type":"update-found","parameters":[{"a":"say \"hi\"\n\\ é"},{"b":"2"}]})");
    EXPECT_EQ(Message::fromJson(message.toJson()), message);
    EXPECT_EQ(message.toFrame(), frameOfJson(message.toJson()));
    EXPECT_EQ(messages::constant("bay").type, "bay");
    EXPECT_EQ(&messages::constant("bay"), &messages::constant("bay"));
}

TEST(MessageTest, FramesAreCutOutOfTheStreamInAnyPieces) {
    const std::string hello = Message{"hello", {{"a", "1"}}}.toFrame();
    const std::string found = Message{"update-found", {}}.toFrame();

    auto two = readFrames({"noise" + hello + "\n" + found});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].type, "hello");
    EXPECT_EQ(two[0].parameters.at("a"), "1");
    EXPECT_EQ(two[1].type, "update-found");

    const std::size_t third = hello.size() / 3;
    const auto split =
        readFrames({hello.substr(0, third), hello.substr(third, third), hello.substr(2 * third)});
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].type, "hello");

    // A brace inside a frame, padding and line breaks are skipped by the decoder.
    std::string broken = base64Encode(std::string(R"({"type":"update-ready","parameters":[]})"));
    broken.insert(8, "\r\n{");
    const auto decoded = readFrames({"{" + broken + "}"});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].type, "update-ready");
}

TEST(MessageTest, FramesThatAreNotMessagesGiveAnEmptyType) {
    const struct {
        const char* name;
        std::string frame;
        Message expected;
    } cases[] = {
        {"empty frame", "{}", {}},
        {"not JSON", frameOfJson("hello"), {}},
        {"trailing text", frameOfJson(R"({"type":"a","parameters":[]} x)"), {}},
        {"parameters as an object", frameOfJson(R"({"type":"a","parameters":{"b":"1"}})"), {}},
        {"type not a string", frameOfJson(R"({"type":1,"parameters":[]})"), {}},
        {"non-string members skipped, later entries win",
         frameOfJson(R"({"type":"a","parameters":[{"a":"1","b":2},{"a":"3"},"x"]})"),
         {"a", {{"a", "3"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto messages = readFrames({c.frame});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.expected);
    }
}

TEST(MessageTest, AnOversizedFrameIsDroppedAndTheStreamKeepsStep) {
    const std::string huge = "{" + std::string(FrameReader::kMaxFrameSize + 1, 'A');
    const auto messages = readFrames({huge, "AAAA}", Message{"update-close", {}}.toFrame()});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, "update-close");
}

// Messages received on the reader thread, waited for with a limit.
class Inbox {
public:
    void add(const Message& message) {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(message);
        m_readerThread = std::this_thread::get_id();
        m_changed.notify_all();
    }
    std::vector<Message> waitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
        return m_messages;
    }
    std::thread::id readerThread() {
        std::lock_guard lock(m_mutex);
        return m_readerThread;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    std::thread::id m_readerThread;
};

TEST(MessageClientTest, MessagesCrossTheSocketInBothDirections) {
    F2::testing::ScopedRuntimeFolder runtime;
    F2::testing::LocalServer server(runtime.folder() + "channel");
    auto socket = std::make_shared<LocalSocket>();
    ASSERT_TRUE(socket->connectToServer("channel"));
    F2::testing::SocketEnd peer = server.accept();
    ASSERT_TRUE(peer.valid());

    Inbox inbox;
    MessageClient client(socket);
    client.handler = [&](const Message& message) { inbox.add(message); };
    // What the service sends before the client listens is kept for it.
    std::promise<void> arrived;
    socket->onReadyRead = [&] { arrived.set_value(); };
    ASSERT_TRUE(peer.send(Message{"update-found", {}}.toFrame()));
    ASSERT_EQ(arrived.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    client.listen();

    Message hello{"hello", {{"version", "7_3_1"}, {"cleanup", "full"}}};
    client.send(hello);
    const std::string expected = hello.toFrame();
    EXPECT_EQ(peer.receiveUntil([&](const std::string& got) { return got.size() >= expected.size(); }),
              expected);

    const std::string answer = Message{"update-ready", {}}.toFrame();
    ASSERT_TRUE(peer.send(answer.substr(0, 5)));
    ASSERT_TRUE(peer.send(answer.substr(5)));
    const auto received = inbox.waitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, "update-found");
    EXPECT_EQ(received[1].type, "update-ready");
    EXPECT_NE(inbox.readerThread(), std::this_thread::get_id());
}

} // namespace
} // namespace F2::io
