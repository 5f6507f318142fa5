#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <string>

namespace F2::io {

// A thin wrapper of one blocking IPv4 stream socket, used by one thread at a time.
class TcpSocket {
public:
    TcpSocket() = default;
    virtual ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Creates the socket when there is none and binds it to the dotted address and port.
    bool bind(const std::string& address, std::uint16_t port);
    // On failure the socket is closed.
    bool listen(int backlog);
    // The next connection into `client` (its socket and peer address).
    bool accept(TcpSocket& client);
    // The bound port; 0 when the socket is not bound.
    std::uint16_t port() const;
    // Waits up to the time-out (negative: without limit) until the socket is ready for reading (or
    // writing), or until `wakeFd` becomes readable. Ready means the socket alone.
    enum class Wait { Ready, TimedOut, Woken };
    Wait waitReady(int timeoutMs, bool reading, int wakeFd = -1) const;
    // The count, or -1 on an error (which sets failed).
    std::int64_t receive(void* buffer, std::size_t length);
    // Sends everything; the count, or -1 on an error (which sets failed).
    std::int64_t send(const void* bytes, std::size_t length);
    // Logs "Failed to close socket " and the error number when closing fails; the handle goes anyway.
    void close();

    int handle() const { return m_socket; }
    bool failed() const { return m_failed; }

private:
    int m_socket = -1;
    sockaddr_in m_address{};
    bool m_failed = false;
};

} // namespace F2::io
