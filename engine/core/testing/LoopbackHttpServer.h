#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace F2::testing {

// A blocking HTTP/1.1 server on 127.0.0.1 for tests: one request per connection, answered with the
// scripted statuses in turn (the last one repeats).
class LoopbackHttpServer {
public:
    struct Request {
        std::string head; // request line and headers
        std::string body;
        bool hasHeader(const std::string& text) const { return head.find(text) != std::string::npos; }
    };

    explicit LoopbackHttpServer(std::vector<int> statuses)
        : m_statuses(std::move(statuses)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~LoopbackHttpServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    int port() const { return m_port; }
    std::string url(const std::string& path = "/report") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
    }

private:
    void serve() {
        while (!m_stop) {
            pollfd ready{m_listener, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            timeval limit{5, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
            handle(client);
            ::close(client);
        }
    }

    void handle(int client) {
        std::string data;
        char chunk[4096];
        std::size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos && data.size() < 65536) {
            const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
            if (got <= 0)
                return;
            data.append(chunk, static_cast<std::size_t>(got));
            headEnd = data.find("\r\n\r\n");
        }
        if (headEnd == std::string::npos)
            return;
        Request request;
        request.head = data.substr(0, headEnd);
        std::size_t contentLength = 0;
        for (std::string name : {"Content-Length:", "content-length:"}) {
            const auto at = request.head.find(name);
            if (at != std::string::npos)
                contentLength = std::strtoul(request.head.c_str() + at + name.size(), nullptr, 10);
        }
        request.body = data.substr(headEnd + 4);
        while (request.body.size() < contentLength && contentLength < (8u << 20)) {
            const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
            if (got <= 0)
                return;
            request.body.append(chunk, static_cast<std::size_t>(got));
        }
        int status = 0;
        {
            std::lock_guard lock(m_mutex);
            status =
                m_statuses.empty() ? 200 : m_statuses[std::min(m_requests.size(), m_statuses.size() - 1)];
            m_requests.push_back(std::move(request));
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                   " Scripted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        m_arrived.notify_all();
    }

    std::vector<int> m_statuses;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

} // namespace F2::testing
