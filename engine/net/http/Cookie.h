#pragma once

#include "engine/net/http/HttpDate.h"
#include "engine/net/http/Uri.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace F2::core::http {

// One cookie of the jar. Its identity is (name, domain, path), compared byte for byte. Values are kept
// decoded; no field ever holds CR, LF or NUL (such cookies are refused), so a cookie can never add a
// line to a request it goes out with.
struct Cookie {
    Cookie() = default;
    Cookie(std::string name, std::string value)
        : name(std::move(name))
        , value(std::move(value)) {}

    std::string name;
    std::string value;
    // A host name (host-only cookie) or a domain starting with ".".
    std::string domain;
    // Empty means "/".
    std::string path;
    // kNoTime: a session cookie.
    TimePoint expires = kNoTime;
    std::int32_t sameSite = 0;
    // Once set it stays set.
    bool expired = false;
    // Sent only to "https" and "wss" addresses.
    bool secure = false;

    // Sets `expired` when the current time has reached `expires`.
    bool isExpired();
    // Whether the cookie goes with a request to the URI; may set `expired`.
    bool matches(const Uri& uri);
    bool sameIdentity(const Cookie& other) const;
    bool operator==(const Cookie& other) const;
    // Name or value empty.
    bool isIncomplete() const { return name.empty() || value.empty(); }
    // A field holds CR, LF or NUL.
    bool hasLineBreak() const;
    // Mode 2 also sets `secure`.
    void setSameSite(std::int32_t mode);
    void setDomain(std::string_view text) { domain = text; }
    // The directory of the request path (everything before its last "/"), or "/".
    void setDefaultPath(std::string_view requestPath);
    std::string pathOrRoot() const { return path.empty() ? std::string("/") : path; }
};

// The cookie one "Set-Cookie" value received from the URI describes, or nothing (logged).
std::optional<Cookie> parseSetCookie(const Uri& uri, std::string_view text);

// True for a dotted IPv4 address or an IPv6 address (as the URL parser gives hosts: no brackets).
bool isIpAddress(std::string_view host);
// Whether a request path lies under a cookie path: equal, or below it on a "/" boundary.
bool cookiePathMatches(std::string_view cookiePath, std::string_view requestPath);
// The value as it goes on the wire: ASCII letters, digits and "~-_." stay, every other byte becomes
// "%XX" (upper-case hexadecimal).
std::string encodeCookieValue(std::string_view value);

} // namespace F2::core::http
