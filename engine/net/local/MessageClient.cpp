#include "engine/net/local/MessageClient.h"

#include "engine/net/local/LocalSocket.h"

namespace F2::io {

MessageClient::MessageClient(std::shared_ptr<LocalSocket> socket)
    : LocalSocketClient(std::move(socket)) {
    m_reader.onFrame = [this](const Message& message) { onMessage(message); };
}

void MessageClient::send(const Message& message) {
    if (!socket())
        return;
    const std::string frame = message.toFrame();
    socket()->write(frame.data(), static_cast<std::int64_t>(frame.size()));
}

void MessageClient::onData(const std::string& bytes) {
    m_reader.feed(bytes);
}

void MessageClient::onMessage(const Message& message) {
    if (handler)
        handler(message);
}

} // namespace F2::io
