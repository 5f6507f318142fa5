#include "engine/net/local/HttpListener.h"

#include "engine/base/Logger.h"
#include "engine/net/local/TcpSocket.h"
#include "engine/text/StringUtils.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <http_parser.h>
#include <map>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

namespace F2::io {
namespace {

void notFound(HttpListener::Context& context) {
    static constexpr std::string_view kBody = "404 Not Found";
    context.status = 404;
    context.responseBody.insert(context.responseBody.end(), kBody.begin(), kBody.end());
}

// What the parser's callbacks collect of one request.
struct Reading {
    HttpListener::Context* context = nullptr;
    std::string url;
    std::vector<std::pair<std::string, std::string>> pending;
    bool lastWasField = false;
    bool complete = false;
};

Reading& readingOf(http_parser* parser) {
    return *static_cast<Reading*>(parser->data);
}

http_parser_settings parserSettings() {
    http_parser_settings settings;
    http_parser_settings_init(&settings);
    settings.on_url = [](http_parser* parser, const char* at, std::size_t length) {
        // The target may arrive in pieces; it is parsed whole once the headers are complete.
        readingOf(parser).url.append(at, length);
        return 0;
    };
    settings.on_header_field = [](http_parser* parser, const char* at, std::size_t length) {
        Reading& reading = readingOf(parser);
        if (!reading.lastWasField)
            reading.pending.emplace_back();
        reading.pending.back().first.append(at, length);
        reading.lastWasField = true;
        return 0;
    };
    settings.on_header_value = [](http_parser* parser, const char* at, std::size_t length) {
        Reading& reading = readingOf(parser);
        if (!reading.pending.empty())
            reading.pending.back().second.append(at, length);
        reading.lastWasField = false;
        return 0;
    };
    settings.on_headers_complete = [](http_parser* parser) {
        Reading& reading = readingOf(parser);
        reading.context->uri.parse(reading.url);
        for (const auto& pair : reading.pending)
            reading.context->requestHeaders.add(pair);
        reading.pending.clear();
        return 0;
    };
    settings.on_body = [](http_parser* parser, const char* at, std::size_t length) {
        auto& body = readingOf(parser).context->requestBody;
        body.insert(body.end(), at, at + length);
        return 0;
    };
    settings.on_message_complete = [](http_parser* parser) {
        Reading& reading = readingOf(parser);
        reading.context->method = static_cast<std::int32_t>(parser->method);
        reading.complete = true;
        // One request per connection: whatever follows is not read.
        http_parser_pause(parser, 1);
        return 0;
    };
    return settings;
}

bool answer(TcpSocket& client, HttpListener::Context& context) {
    if (context.requestHeaders.value("Connection") == "keep-alive")
        context.responseHeaders.set("Connection", "close");
    std::string text = "HTTP/1.0 " + std::to_string(context.status) + " OK\r\n";
    for (const auto& [name, value] : context.responseHeaders)
        text += name + ": " + value + "\r\n";
    if (!context.responseBody.empty())
        text += "Content-Length: " + std::to_string(context.responseBody.size()) + "\r\n";
    text += "\r\n";
    text.append(context.responseBody.begin(), context.responseBody.end());
    client.send(text.data(), text.size());
    return !client.failed();
}

} // namespace

struct HttpListener::State {
    State()
        : wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~State() {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    std::mutex lock;
    std::map<int, std::unordered_map<std::string, Handler>> routes;
    Handler defaultHandler;
    TcpSocket listening;
    int wakeFd;
    std::atomic<bool> stopped{false};
    std::atomic<int> requestTimeoutMs{kDefaultRequestTimeoutMs};
};

std::string HttpListener::Context::queryParam(const std::string& name) {
    if (!queryParsed) {
        std::string text;
        if (method == HTTP_GET)
            text = uri.query();
        else if (method == HTTP_POST &&
                 requestHeaders.value("Content-Type") == "application/x-www-form-urlencoded")
            text.assign(requestBody.begin(), requestBody.end());
        if (!text.empty()) {
            for (const std::string& part : splitStringByChar(text, '&')) {
                const std::vector<std::string> pieces = splitStringByChar(part, '=');
                queryParams[unescapeText(pieces[0])] =
                    pieces.size() > 1 ? unescapeText(pieces[1]) : std::string();
            }
        }
        queryParsed = true;
    }
    const auto found = queryParams.find(name);
    return found == queryParams.end() ? std::string() : found->second;
}

HttpListener::HttpListener()
    : m_state(std::make_unique<State>()) {
    std::lock_guard lock(m_state->lock);
    m_state->defaultHandler = &notFound;
}

HttpListener::~HttpListener() = default;

void HttpListener::addGetHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(m_state->lock);
    m_state->routes[HTTP_GET][path] = std::move(handler);
}

bool HttpListener::listen(const std::string& address, int port, int backlog) {
    TcpSocket& socket = m_state->listening;
    if (socket.bind(address, static_cast<std::uint16_t>(port)) && socket.listen(backlog))
        return true;
    socket.close();
    return false;
}

std::uint16_t HttpListener::port() const {
    return m_state->listening.port();
}

void HttpListener::setRequestTimeout(int milliseconds) {
    m_state->requestTimeoutMs.store(milliseconds);
}

void HttpListener::stop() {
    m_state->stopped.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_state->wakeFd, &one, sizeof(one));
}

bool HttpListener::processRequest(int timeoutMs) {
    State& state = *m_state;
    if (state.stopped.load() || state.listening.handle() < 0)
        return false;
    if (state.listening.waitReady(timeoutMs, true, state.wakeFd) != TcpSocket::Wait::Ready)
        return false;
    TcpSocket client;
    if (!state.listening.accept(client)) {
        getLogger().error("Failed to accept http client");
        return false;
    }
    getLogger().trace("Accepted new connection");

    Context context;
    Reading reading;
    reading.context = &context;
    http_parser parser;
    http_parser_init(&parser, HTTP_REQUEST);
    parser.data = &reading;
    static const http_parser_settings settings = parserSettings();

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(state.requestTimeoutMs.load());
    std::vector<char> buffer(kReceiveBufferSize);
    std::size_t total = 0;
    while (!reading.complete) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const TcpSocket::Wait wait =
            client.waitReady(static_cast<int>(std::max<long long>(left, 0)), true, state.wakeFd);
        if (wait == TcpSocket::Wait::Woken)
            return false;
        if (wait == TcpSocket::Wait::TimedOut) {
            getLogger().warn("Closing an http client that sent no whole request in time");
            return false;
        }
        const std::int64_t got = client.receive(buffer.data(), buffer.size());
        if (got < 0) {
            getLogger().error("Failed to read http socket");
            return false;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
        http_parser_execute(&parser, &settings, buffer.data(), static_cast<std::size_t>(got));
        const auto error = HTTP_PARSER_ERRNO(&parser);
        if (error != HPE_OK && error != HPE_PAUSED) {
            getLogger().warn("Closing an http client after a malformed request: {}", http_errno_name(error));
            return false;
        }
        if (!reading.complete && total > kMaxRequestSize) {
            getLogger().warn("Closing an http client whose request exceeds {} bytes", kMaxRequestSize);
            return false;
        }
    }
    if (!reading.complete)
        return false;

    Handler handler;
    {
        std::lock_guard lock(state.lock);
        handler = state.defaultHandler;
        if (const auto method = state.routes.find(context.method); method != state.routes.end()) {
            if (const auto found = method->second.find(context.uri.path()); found != method->second.end())
                handler = found->second;
        }
    }
    handler(context);
    return answer(client, context);
}

} // namespace F2::io
