#include "engine/net/local/TcpSocket.h"

#include "engine/base/Logger.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace F2::io {

TcpSocket::~TcpSocket() {
    close();
}

bool TcpSocket::bind(const std::string& address, std::uint16_t port) {
    if (m_socket < 0) {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_failed = m_socket < 0;
    }
    if (m_socket < 0 || m_failed)
        return false;
    m_address = {};
    m_address.sin_family = AF_INET;
    m_address.sin_addr.s_addr = ::inet_addr(address.c_str());
    m_address.sin_port = htons(port);
    m_failed = ::bind(m_socket, reinterpret_cast<const sockaddr*>(&m_address), sizeof(m_address)) != 0;
    return !m_failed;
}

bool TcpSocket::listen(int backlog) {
    m_failed = ::listen(m_socket, static_cast<std::int16_t>(backlog)) != 0;
    if (m_failed)
        close();
    return !m_failed;
}

bool TcpSocket::accept(TcpSocket& client) {
    socklen_t size = sizeof(client.m_address);
    client.close();
    client.m_socket =
        ::accept4(m_socket, reinterpret_cast<sockaddr*>(&client.m_address), &size, SOCK_CLOEXEC);
    return client.m_socket >= 0;
}

std::uint16_t TcpSocket::port() const {
    sockaddr_in bound{};
    socklen_t size = sizeof(bound);
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0)
        return 0;
    return ntohs(bound.sin_port);
}

TcpSocket::Wait TcpSocket::waitReady(int timeoutMs, bool reading, int wakeFd) const {
    pollfd waits[2] = {{m_socket, static_cast<short>(reading ? POLLIN : POLLOUT), 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int result = ::poll(waits, wakeFd >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return Wait::TimedOut;
        if (wakeFd >= 0 && waits[1].revents != 0)
            return Wait::Woken;
        return Wait::Ready;
    }
}

std::int64_t TcpSocket::receive(void* buffer, std::size_t length) {
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, length, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            m_failed = true;
        return got;
    }
}

std::int64_t TcpSocket::send(const void* bytes, std::size_t length) {
    const auto* data = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t sent = ::send(m_socket, data + done, length - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0) {
            m_failed = true;
            return -1;
        }
        done += static_cast<std::size_t>(sent);
    }
    return static_cast<std::int64_t>(done);
}

void TcpSocket::close() {
    if (m_socket < 0)
        return;
    if (::close(m_socket) != 0) {
        m_failed = true;
        getLogger().error("Failed to close socket {}", errno);
    }
    m_socket = -1;
}

} // namespace F2::io
