#pragma once

#include "engine/net/http/Cookie.h"

#include <mutex>
#include <optional>
#include <vector>

namespace F2::core::http {

// The process's in-memory cookie store, in insertion order (an update keeps a cookie's place). Every
// operation holds the jar's lock; callers get copies.
class CookieJar {
public:
    virtual ~CookieJar() = default;

    // Copies of the cookies that go with a request to the URI, in jar order.
    std::vector<Cookie> cookiesFor(const Uri& uri);
    // "name=value" of cookiesFor(uri) joined by "; "; "" when none.
    std::string cookieText(const Uri& uri);
    // The same with the values as they go on the wire (encodeCookieValue): a "Cookie" header's value.
    std::string cookieHeaderValue(const Uri& uri);
    // Updates a cookie of the same identity, else appends; refuses (false) a new incomplete cookie, one
    // without a domain, and any cookie with a line break in a field.
    bool setCookie(const Cookie& cookie);
    // Overwrites the first cookie of the same identity, or removes it when the given one has expired.
    // False when none has that identity.
    bool updateExisting(const Cookie& cookie);
    // Erases the first cookie equal in name, domain, path, value and expiry.
    bool remove(const Cookie& cookie);
    // The jar holds a cookie of the same identity and value.
    bool contains(const std::optional<Cookie>& cookie);
    std::size_t size();

private:
    std::recursive_mutex m_mutex;
    std::vector<Cookie> m_cookies;
};

} // namespace F2::core::http
