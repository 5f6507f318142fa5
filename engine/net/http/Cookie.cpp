#include "engine/net/http/Cookie.h"

#include "engine/base/Logger.h"
#include "engine/net/http/Headers.h"
#include "engine/text/StringUtils.h"

#include <arpa/inet.h>

namespace F2::core::http {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

bool isIpAddress(std::string_view host) {
    const std::string text(host);
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
           ::inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

bool cookiePathMatches(std::string_view cookiePath, std::string_view requestPath) {
    if (requestPath.empty())
        requestPath = "/";
    if (cookiePath.empty())
        cookiePath = "/";
    if (requestPath.substr(0, cookiePath.size()) != cookiePath)
        return false;
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
           requestPath[cookiePath.size()] == '/';
}

std::string encodeCookieValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '~' || byte == '-' || byte == '_' ||
                           byte == '.';
        if (plain) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0xF]);
        }
    }
    return encoded;
}

bool Cookie::isExpired() {
    if (expired)
        return true;
    if (currentTimePoint() >= expires)
        expired = true;
    return expired;
}

bool Cookie::matches(const Uri& uri) {
    if (isExpired() || domain.empty())
        return false;
    if (secure) {
        const std::string scheme = uri.scheme();
        if (scheme != "https" && scheme != "wss")
            return false;
    }
    const std::string host = uri.host();
    if (domain.front() == '.') {
        const std::string_view bare = std::string_view(domain).substr(1);
        // An address has no parent domains: only the address itself matches.
        const bool suffix = !isIpAddress(host) && endsWith(host, domain);
        if (!suffix && host != bare)
            return false;
    } else if (host != domain) {
        return false;
    }
    return cookiePathMatches(pathOrRoot(), uri.path());
}

bool Cookie::sameIdentity(const Cookie& other) const {
    return name == other.name && domain == other.domain && path == other.path;
}

bool Cookie::operator==(const Cookie& other) const {
    return sameIdentity(other) && value == other.value && expires == other.expires;
}

bool Cookie::hasLineBreak() const {
    return hasBreak(name) || hasBreak(value) || hasBreak(domain) || hasBreak(path);
}

void Cookie::setSameSite(std::int32_t mode) {
    sameSite = mode;
    if (mode == 2)
        secure = true;
}

void Cookie::setDefaultPath(std::string_view requestPath) {
    const auto last = requestPath.rfind('/');
    if (requestPath.empty() || requestPath.front() != '/' || last == 0 || last == std::string_view::npos)
        path = "/";
    else
        path = requestPath.substr(0, last);
}

std::optional<Cookie> parseSetCookie(const Uri& uri, std::string_view text) {
    const std::vector<std::string> pieces = splitString(text, ";");
    const std::string& first = pieces.front();
    const auto equals = first.find('=');
    if (equals == std::string::npos) {
        getLogger().error("Invalid cookie: {}", text);
        return std::nullopt;
    }
    Cookie cookie(trimWhitespace(std::string_view(first).substr(0, equals)),
                  unescapeText(trimWhitespace(std::string_view(first).substr(equals + 1))));
    const std::string host = uri.host();
    bool haveDomain = false;
    bool havePath = false;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        const auto at = piece.find('=');
        if (at == std::string_view::npos) {
            if (headerNameEquals(trimWhitespace(piece), "secure"))
                cookie.secure = true;
            continue;
        }
        const std::string name = trimWhitespace(piece.substr(0, at));
        const std::string value = trimWhitespace(piece.substr(at + 1));
        if (headerNameEquals(name, "domain")) {
            const std::string_view bare = !value.empty() && value.front() == '.'
                                              ? std::string_view(value).substr(1)
                                              : std::string_view(value);
            // An address host has no parent domains: the attribute must name the address itself.
            const bool ip = isIpAddress(host);
            const bool domainMatch =
                !bare.empty() && (host == bare || (!ip && endsWith(host, "." + std::string(bare))));
            if (!domainMatch) {
                getLogger().debug("Invalid domain attribute: {}", text);
                return std::nullopt;
            }
            cookie.domain = "." + std::string(bare);
            haveDomain = true;
        } else if (headerNameEquals(name, "expires")) {
            if (cookie.expires == kNoTime)
                cookie.expires = parseHttpDate(value);
        } else if (headerNameEquals(name, "max-age")) {
            const std::int64_t seconds = stringToInt64(value.c_str());
            const TimePoint now = currentTimePoint();
            if (seconds <= 0)
                cookie.expires = now - 1;
            else if (seconds > (kNoTime - now) / kTicksPerSecond)
                cookie.expires = kNoTime - 1;
            else
                cookie.expires = now + seconds * kTicksPerSecond;
        } else if (headerNameEquals(name, "path")) {
            // A path that does not begin with "/" is no path: the default applies.
            if (!value.empty() && value.front() != '/')
                continue;
            cookie.path = value.empty() ? std::string("/") : value;
            if (cookie.path.size() > 1 && cookie.path.back() == '/')
                cookie.path.pop_back();
            havePath = true;
        }
    }
    if (!haveDomain)
        cookie.domain = host;
    if (!havePath)
        cookie.setDefaultPath(uri.path());
    if (cookie.hasLineBreak()) {
        getLogger().error("Invalid cookie: a line break in the cookie of {}", host);
        return std::nullopt;
    }
    return cookie;
}

} // namespace F2::core::http
