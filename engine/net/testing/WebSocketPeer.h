#pragma once

#include "engine/io/testing/TempDir.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace F2::testing {

// A WebSocket (or plain HTTP) server written byte by byte, for the cases a real server never produces: it
// listens on a free loopback port, plain or TLS (with a test authority of its own), and runs a script for
// each connection it accepts, on its own thread. Every read waits at most a few seconds, so a script never
// hangs a test.
class WebSocketPeer {
public:
    struct Frame {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        std::vector<std::uint8_t> header;
        std::vector<std::uint8_t> payload; // unmasked
        std::uint8_t opcode() const { return first & 0x0F; }
        bool masked() const { return second & 0x80; }
        std::string text() const { return std::string(payload.begin(), payload.end()); }
        std::uint16_t closeCode() const {
            return payload.size() >= 2 ? static_cast<std::uint16_t>(payload[0] << 8 | payload[1]) : 0;
        }
    };

    class Connection {
    public:
        Connection(int fd, SSL* ssl)
            : m_fd(fd)
            , m_ssl(ssl) {}

        // The request head, up to and including its empty line; "" when none came.
        std::string readHead() {
            std::string head;
            char c;
            while (head.size() < 65536 && read(&c, 1)) {
                head += c;
                if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) {
                    m_head = head;
                    return head;
                }
            }
            return {};
        }
        // A header of the last head read (name matched without regard to case), "" when absent.
        std::string header(const std::string& name) const {
            std::size_t at = 0;
            while ((at = m_head.find("\r\n", at)) != std::string::npos) {
                at += 2;
                const auto colon = m_head.find(':', at);
                const auto end = m_head.find("\r\n", at);
                if (colon == std::string::npos || end == std::string::npos || colon > end)
                    continue;
                if (strcasecmp(m_head.substr(at, colon - at).c_str(), name.c_str()) == 0) {
                    std::string value = m_head.substr(colon + 1, end - colon - 1);
                    value.erase(0, value.find_first_not_of(' '));
                    return value;
                }
            }
            return {};
        }
        // The accept value for the last head's key, computed apart from the client's code.
        std::string acceptValue() const {
            const std::string text = header("Sec-WebSocket-Key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
            unsigned char digest[SHA_DIGEST_LENGTH];
            SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
            unsigned char encoded[64] = {};
            EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
            return reinterpret_cast<const char*>(encoded);
        }
        // The head of a 101 answer to the last request; `extensions` adds a Sec-WebSocket-Extensions line.
        std::string switchingHead(const std::string& extensions = {}) const {
            std::string head =
                "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Accept: " +
                acceptValue() + "\r\n";
            if (!extensions.empty())
                head += "Sec-WebSocket-Extensions: " + extensions + "\r\n";
            return head + "\r\n";
        }
        bool accept(const std::string& extensions = {}) {
            return !readHead().empty() && write(switchingHead(extensions));
        }

        bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
        bool write(const std::vector<std::uint8_t>& bytes) {
            return write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        bool write(const char* data, std::size_t size) {
            while (size > 0) {
                const int n = m_ssl ? SSL_write(m_ssl, data, static_cast<int>(size))
                                    : static_cast<int>(::send(m_fd, data, size, MSG_NOSIGNAL));
                if (n <= 0)
                    return false;
                data += n;
                size -= static_cast<std::size_t>(n);
            }
            return true;
        }

        // The next frame the client sent, unmasked; nothing when the connection ended or went quiet.
        std::optional<Frame> readFrame() {
            Frame frame;
            std::uint8_t head[2];
            if (!read(head, 2))
                return std::nullopt;
            frame.first = head[0];
            frame.second = head[1];
            frame.header.assign(head, head + 2);
            std::uint64_t length = head[1] & 0x7F;
            const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
            if (extra > 0) {
                std::uint8_t bytes[8];
                if (!read(bytes, extra))
                    return std::nullopt;
                frame.header.insert(frame.header.end(), bytes, bytes + extra);
                length = 0;
                for (int i = 0; i < extra; ++i)
                    length = length << 8 | bytes[i];
            }
            std::uint8_t key[4] = {};
            if (frame.masked()) {
                if (!read(key, 4))
                    return std::nullopt;
                frame.header.insert(frame.header.end(), key, key + 4);
            }
            frame.payload.resize(length);
            if (length > 0 && !read(frame.payload.data(), length))
                return std::nullopt;
            for (std::size_t i = 0; i < frame.payload.size(); ++i)
                frame.payload[i] ^= key[i & 3];
            return frame;
        }

        // Whether the client closed the connection (within the read time limit).
        bool readEnd() {
            char c;
            while (read(&c, 1)) {
            }
            return m_ended;
        }

        bool read(void* out, std::size_t size) {
            auto* bytes = static_cast<char*>(out);
            while (size > 0) {
                const int n = m_ssl ? SSL_read(m_ssl, bytes, static_cast<int>(size))
                                    : static_cast<int>(::recv(m_fd, bytes, size, 0));
                if (n <= 0) {
                    m_ended = n == 0 || (m_ssl && SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN) ||
                              (!m_ssl && errno == ECONNRESET);
                    return false;
                }
                bytes += n;
                size -= static_cast<std::size_t>(n);
            }
            return true;
        }

    private:
        int m_fd;
        SSL* m_ssl;
        std::string m_head;
        bool m_ended = false;
    };

    using Script = std::function<void(Connection&, int index)>;

    enum class Tls { None, Verified, WrongHost };

    explicit WebSocketPeer(Tls tls = Tls::None) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe(m_stopPipe) != 0)
            m_stopPipe[0] = m_stopPipe[1] = -1;
        if (tls != Tls::None)
            makeTls(tls == Tls::Verified);
    }

    ~WebSocketPeer() {
        stop();
        ::close(m_listener);
        for (int fd : m_stopPipe) {
            if (fd >= 0)
                ::close(fd);
        }
        if (m_context)
            SSL_CTX_free(m_context);
    }

    int port() const { return m_port; }
    std::string url(const std::string& path = "/socket") const {
        return std::string(m_context ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The PEM file of the authority that signed the TLS peer's certificate.
    std::string caFile() const { return m_dir.file("ca.pem"); }
    int connections() const { return m_connections; }

    // Runs `script` for each connection, one after the other, until the peer is stopped. The index counts
    // the connections that got as far as the script (past the TLS handshake).
    void serve(Script script) {
        m_thread = std::thread([this, script = std::move(script)] {
            // A client that hangs up makes the peer's next write fail instead of raising SIGPIPE.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            for (int index = 0;;) {
                pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
                if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN))
                    return;
                const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    return;
                ++m_connections;
                timeval limit{5, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
                SSL* ssl = nullptr;
                if (m_context) {
                    ssl = SSL_new(m_context);
                    SSL_set_fd(ssl, fd);
                    if (SSL_accept(ssl) != 1) {
                        SSL_free(ssl);
                        ::close(fd);
                        continue;
                    }
                }
                {
                    std::lock_guard lock(m_activeMutex);
                    m_active = fd;
                }
                Connection connection(fd, ssl);
                script(connection, index++);
                if (ssl) {
                    SSL_shutdown(ssl);
                    SSL_free(ssl);
                }
                {
                    std::lock_guard lock(m_activeMutex);
                    m_active = -1;
                }
                ::close(fd);
            }
        });
    }

    // Ends the connection being served too, so that a script waiting for a client that keeps its
    // connection (a pooled HTTP handle) returns at once.
    void stop() {
        if (m_thread.joinable()) {
            const char c = 's';
            [[maybe_unused]] auto written = ::write(m_stopPipe[1], &c, 1);
            {
                std::lock_guard lock(m_activeMutex);
                if (m_active >= 0)
                    ::shutdown(m_active, SHUT_RDWR);
            }
            m_thread.join();
        }
    }

private:
    static void extend(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }

    static X509* certificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                             long serial) {
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
        X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert));
        return cert;
    }

    // A fresh authority and a server certificate it signs, for 127.0.0.1 or (for the host-name check) for
    // localhost alone.
    void makeTls(bool forLoopbackAddress) {
        EVP_PKEY* caKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        X509* ca = certificate(caKey, "WebSocket peer test authority", nullptr, nullptr, 1);
        extend(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
        extend(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
        X509_sign(ca, caKey, EVP_sha256());

        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        X509* cert = certificate(key, forLoopbackAddress ? "127.0.0.1" : "localhost", ca, caKey, 2);
        extend(cert, ca, NID_subject_alt_name, forLoopbackAddress ? "IP:127.0.0.1" : "DNS:localhost");
        extend(cert, ca, NID_ext_key_usage, "serverAuth");
        X509_sign(cert, caKey, EVP_sha256());

        if (FILE* out = std::fopen(caFile().c_str(), "w")) {
            PEM_write_X509(out, ca);
            std::fclose(out);
        }
        m_context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_context, cert);
        SSL_CTX_use_PrivateKey(m_context, key);
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(caKey);
    }

    test::TempDir m_dir;
    int m_listener = -1;
    int m_port = 0;
    int m_stopPipe[2] = {-1, -1};
    SSL_CTX* m_context = nullptr;
    std::thread m_thread;
    std::atomic<int> m_connections{0};
    std::mutex m_activeMutex;
    int m_active = -1;
};

} // namespace F2::testing
