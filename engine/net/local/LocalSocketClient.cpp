#include "engine/net/local/LocalSocketClient.h"

#include "engine/net/local/LocalSocket.h"

namespace F2::io {

LocalSocketClient::LocalSocketClient(std::shared_ptr<LocalSocket> socket)
    : m_socket(std::move(socket)) {
    if (!m_socket)
        return;
    m_socket->onReadyRead = [this] {
        const std::vector<std::uint8_t> bytes = m_socket->readAllBytes();
        onData(std::string(bytes.begin(), bytes.end()));
    };
    m_socket->onDisconnected = [this] {
        if (onDisconnected)
            onDisconnected();
    };
}

LocalSocketClient::~LocalSocketClient() {
    // The socket's callbacks point here: it must not read on after the client is gone.
    if (m_socket)
        m_socket->close();
}

} // namespace F2::io
