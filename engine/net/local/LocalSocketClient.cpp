#include "engine/net/local/LocalSocketClient.h"

#include "engine/net/local/LocalSocket.h"

namespace F2::io {

LocalSocketClient::LocalSocketClient(std::shared_ptr<LocalSocket> socket)
    : m_socket(std::move(socket)) {}

LocalSocketClient::~LocalSocketClient() {
    if (!m_socket)
        return;
    // The socket's callbacks point here: it must not read on after the client is gone.
    m_socket->close();
    std::lock_guard lock(m_socket->lock());
    m_socket->onReadyRead = nullptr;
    m_socket->onDisconnected = nullptr;
}

void LocalSocketClient::listen() {
    if (!m_socket)
        return;
    std::lock_guard lock(m_socket->lock());
    m_socket->onReadyRead = [this] { readPending(); };
    m_socket->onDisconnected = [this] {
        if (onDisconnected)
            onDisconnected();
    };
    if (m_socket->bytesAvailable() > 0)
        readPending();
}

void LocalSocketClient::readPending() {
    const std::vector<std::uint8_t> bytes = m_socket->readAllBytes();
    onData(std::string(bytes.begin(), bytes.end()));
}

} // namespace F2::io
