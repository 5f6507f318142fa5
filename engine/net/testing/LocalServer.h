#pragma once

#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/testing/TempDir.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace F2::testing {

// Points XDG_RUNTIME_DIR at a fresh folder while it lives, so that local sockets are the test's own.
class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder() {
        m_environment.set("XDG_RUNTIME_DIR", m_dir.path().string());
        std::filesystem::create_directories(folder());
    }

    // The product's folder in it, where local sockets live.
    std::string folder() const { return (m_dir.path() / "Zurered").string() + "/"; }

private:
    test::TempDir m_dir;
    test::ScopedEnvironment m_environment;
};

// One end of a stream socket, with waits bounded by a limit.
class SocketEnd {
public:
    explicit SocketEnd(int fd = -1)
        : m_fd(fd) {}
    SocketEnd(SocketEnd&& other) noexcept
        : m_fd(other.m_fd) {
        other.m_fd = -1;
    }
    SocketEnd& operator=(SocketEnd&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~SocketEnd() { close(); }

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads until `done` holds for what was read, the peer closes, or the limit passes.
    template <typename Done>
    std::string receiveUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done(received)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd wait{m_fd, POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                break;
            char block[4096];
            const ssize_t got = ::recv(m_fd, block, sizeof(block), 0);
            if (got <= 0)
                break;
            received.append(block, static_cast<std::size_t>(got));
        }
        return received;
    }

    // True when the peer has closed its end (reads give end of file) within the limit.
    bool peerClosed(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
            return false;
        char byte;
        return ::recv(m_fd, &byte, 1, MSG_PEEK) == 0;
    }

private:
    int m_fd;
};

// A Unix-socket server listening at a path until it is destroyed.
class LocalServer {
public:
    explicit LocalServer(const std::string& path)
        : m_path(path) {
        ::unlink(path.c_str());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd, 4) == 0)
            m_listening = SocketEnd(fd);
        else
            ::close(fd);
    }
    ~LocalServer() {
        m_listening.close();
        ::unlink(m_path.c_str());
    }

    bool listening() const { return m_listening.valid(); }

    // The next client, or an invalid end when none comes within the limit.
    SocketEnd accept(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        pollfd wait{m_listening.fd(), POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
            return SocketEnd();
        return SocketEnd(::accept4(m_listening.fd(), nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    std::string m_path;
    SocketEnd m_listening;
};

} // namespace F2::testing
