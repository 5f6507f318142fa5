#include "engine/net/websocket/WebSocketHandshake.h"

#include "engine/net/http/Headers.h"
#include "engine/net/http/Uri.h"
#include "engine/net/websocket/Sha1.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/Base64.h"
#include "engine/text/StringUtils.h"

#include <array>
#include <vector>

namespace F2::websocket {
namespace {

constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

using core::http::headerNameEquals;

struct Head {
    int status = 0;
    core::http::Headers headers;
};

// The status and the headers of an answer head; false when the status line is no HTTP/1.1 one.
bool parseHead(std::string_view head, Head& out) {
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const auto end = head.find("\r\n");
        lines.push_back(head.substr(0, end));
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    }
    if (lines.empty())
        return false;
    const std::string_view status = lines.front();
    if (status.size() < 12 || status.substr(0, 9) != "HTTP/1.1 " || (status.size() > 12 && status[12] != ' '))
        return false;
    for (std::size_t i = 9; i < 12; ++i) {
        if (status[i] < '0' || status[i] > '9')
            return false;
        out.status = out.status * 10 + (status[i] - '0');
    }
    std::vector<std::pair<std::string, std::string>> headers;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
            // An obsolete folded line continues the value above it.
            headers.back().second += ' ' + trimWhitespace(line);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        const std::string_view name = line.substr(0, colon);
        if (name.find_first_of(" \t") != std::string_view::npos)
            continue;
        headers.emplace_back(std::string(name), trimWhitespace(line.substr(colon + 1)));
    }
    for (const auto& [name, value] : headers)
        out.headers.append(name, value);
    return true;
}

std::vector<std::string> valuesOf(const core::http::Headers& headers, std::string_view name) {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (headerNameEquals(key, name))
            values.push_back(value);
    }
    return values;
}

// Whether any value of the header, read as a comma-separated token list, holds the token.
bool hasToken(const core::http::Headers& headers, std::string_view name, std::string_view token) {
    for (const std::string& value : valuesOf(headers, name)) {
        for (const std::string& item : splitStringByChar(value, ',')) {
            if (headerNameEquals(trimWhitespace(item), token))
                return true;
        }
    }
    return false;
}

std::string lowerScheme(const std::string& url) {
    const auto colon = url.find("://");
    return colon == std::string::npos ? std::string() : toLowerCopy(url.substr(0, colon));
}

bool isSecureScheme(const std::string& scheme) {
    return scheme == "wss" || scheme == "https";
}

WebSocketHandshake::Answer refused(std::string reason) {
    WebSocketHandshake::Answer answer;
    answer.reason = std::move(reason);
    return answer;
}

} // namespace

std::string WebSocketHandshake::makeKey() {
    std::array<std::uint8_t, 16> bytes{};
    if (!platform::SystemInfo::fillRandom(bytes.data(), bytes.size()))
        return {};
    return base64Encode(bytes.data(), bytes.size());
}

std::string WebSocketHandshake::acceptValue(const std::string& key) {
    const std::string text = key + std::string(kGuid);
    std::uint8_t digest[21];
    sha1Digest(digest, reinterpret_cast<const std::uint8_t*>(text.data()),
               static_cast<std::int32_t>(text.size()));
    return base64Encode(digest, 20);
}

std::string WebSocketHandshake::request(const core::http::Uri& uri, const std::string& key,
                                        const std::string& cookieHeader, const std::string& userAgent) {
    const std::string path = uri.path();
    std::string text = "GET " + (path.empty() ? std::string("/") : path) + " HTTP/1.1\r\n";
    text += "Host: " + uri.host() + "\r\n";
    if (!cookieHeader.empty())
        text += "Cookie: " + cookieHeader + "\r\n";
    text += "Upgrade: WebSocket\r\n";
    text += "Connection: Upgrade\r\n";
    text += "Sec-WebSocket-Key: " + key + "\r\n";
    text += "Sec-WebSocket-Version: 13\r\n";
    text += "Sec-WebSocket-Extensions: permessage-deflate\r\n";
    text += "Origin: " + uri.scheme() + "://" + uri.host() + "\r\n";
    text += "User-Agent: " + userAgent + "\r\n";
    text += "\r\n";
    return text;
}

WebSocketHandshake::Answer WebSocketHandshake::check(std::string_view head, const std::string& key,
                                                     const std::string& currentUrl) {
    Head parsed;
    if (!parseHead(head, parsed))
        return refused("no HTTP/1.1 status line");

    if (parsed.status != 101) {
        const std::vector<std::string> locations = valuesOf(parsed.headers, "Location");
        if (parsed.status < 300 || parsed.status > 399 || locations.empty())
            return refused(fmt::format("status {}", parsed.status));
        const std::string& location = locations.front();
        const std::string scheme = lowerScheme(location);
        const core::http::Uri target(location);
        if ((scheme != "ws" && scheme != "wss" && scheme != "http" && scheme != "https") ||
            target.host().empty())
            return refused("redirect to something that is no absolute websocket or http address");
        if (isSecureScheme(lowerScheme(currentUrl)) && !isSecureScheme(scheme))
            return refused("redirect from a secure address to a plain one");
        Answer answer;
        answer.outcome = Answer::Redirect;
        answer.location = location;
        return answer;
    }

    if (!hasToken(parsed.headers, "Connection", "upgrade"))
        return refused("no \"Connection: Upgrade\"");
    if (!hasToken(parsed.headers, "Upgrade", "websocket"))
        return refused("no \"Upgrade: websocket\"");
    const std::vector<std::string> accepts = valuesOf(parsed.headers, "Sec-WebSocket-Accept");
    if (accepts.size() != 1 || accepts.front() != acceptValue(key))
        return refused("wrong Sec-WebSocket-Accept");
    Answer answer;
    if (!PerMessageDeflate::parse(valuesOf(parsed.headers, "Sec-WebSocket-Extensions"), answer.deflate))
        return refused("unacceptable Sec-WebSocket-Extensions");
    answer.outcome = Answer::Accepted;
    return answer;
}

} // namespace F2::websocket
