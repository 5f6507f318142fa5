#pragma once

#include "engine/net/http/Headers.h"
#include "engine/net/http/Uri.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2::io {

// A minimal HTTP/1.0 server on a loopback port, for the browser's redirect of the social sign-in: each
// processRequest accepts one connection, reads one request, hands it to the handler of its path and writes
// the answer back. A client gets a bounded time to deliver its whole request; stop() wakes a waiting
// processRequest at once from any thread.
class HttpListener {
public:
    // One received request and the answer the handler builds.
    struct Context {
        std::int32_t method = 0; // http-parser's numbering: 1 GET, 2 HEAD, 3 POST
        core::http::Uri uri;
        core::http::Headers requestHeaders;
        std::vector<std::uint8_t> requestBody;
        bool queryParsed = false;
        std::unordered_map<std::string, std::string> queryParams;
        std::int32_t status = 200;
        std::vector<std::uint8_t> responseBody;
        core::http::Headers responseHeaders;

        // A parameter of the query (or of a form-encoded POST body); "" when absent. Names and values are
        // split at "&" and "=" first and percent-decoded afterwards, so an escaped "&" or "=" stays data.
        std::string queryParam(const std::string& name);
    };
    using Handler = std::function<void(Context&)>;

    static constexpr std::size_t kReceiveBufferSize = 81920;
    static constexpr int kDefaultRequestTimeoutMs = 10000;
    static constexpr std::size_t kMaxRequestSize = 1 << 20;

    HttpListener();
    virtual ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // The handler of GET requests of exactly this path, replacing an earlier one. Any thread.
    void addGetHandler(const std::string& path, Handler handler);
    // Binds and listens; false (the socket closed) when either fails.
    bool listen(const std::string& address, int port, int backlog);
    std::uint16_t port() const;
    // How long an accepted client has for its whole request before it is closed unanswered.
    void setRequestTimeout(int milliseconds);

    // Serves at most one connection, waiting up to the time-out for it (negative: until one comes or stop).
    // True when an answer was sent without a socket error.
    bool processRequest(int timeoutMs);
    // Makes every waiting and later processRequest return false at once. Never blocks; any thread.
    void stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace F2::io
