#include "engine/net/http/CookieJar.h"

#include <algorithm>

namespace F2::core::http {

std::vector<Cookie> CookieJar::cookiesFor(const Uri& uri) {
    std::lock_guard lock(m_mutex);
    std::vector<Cookie> result;
    for (Cookie& cookie : m_cookies) {
        if (cookie.matches(uri))
            result.push_back(cookie);
    }
    return result;
}

namespace {

std::string joinCookies(const std::vector<Cookie>& cookies, bool encoded) {
    std::string text;
    for (const Cookie& cookie : cookies) {
        if (!text.empty())
            text += "; ";
        text += cookie.name + "=" + (encoded ? encodeCookieValue(cookie.value) : cookie.value);
    }
    return text;
}

} // namespace

std::string CookieJar::cookieText(const Uri& uri) {
    return joinCookies(cookiesFor(uri), false);
}

std::string CookieJar::cookieHeaderValue(const Uri& uri) {
    return joinCookies(cookiesFor(uri), true);
}

bool CookieJar::setCookie(const Cookie& cookie) {
    if (cookie.hasLineBreak())
        return false;
    std::lock_guard lock(m_mutex);
    if (updateExisting(cookie))
        return true;
    if (cookie.isIncomplete() || cookie.domain.empty())
        return false;
    m_cookies.push_back(cookie);
    return true;
}

bool CookieJar::updateExisting(const Cookie& cookie) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_cookies.begin(), m_cookies.end(),
                                    [&](const Cookie& stored) { return stored.sameIdentity(cookie); });
    if (found == m_cookies.end())
        return false;
    Cookie given = cookie;
    if (given.isExpired())
        remove(*found);
    else
        *found = given;
    return true;
}

bool CookieJar::remove(const Cookie& cookie) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find(m_cookies.begin(), m_cookies.end(), cookie);
    if (found == m_cookies.end())
        return false;
    m_cookies.erase(found);
    return true;
}

bool CookieJar::contains(const std::optional<Cookie>& cookie) {
    if (!cookie)
        return false;
    std::lock_guard lock(m_mutex);
    return std::any_of(m_cookies.begin(), m_cookies.end(), [&](const Cookie& stored) {
        return stored.sameIdentity(*cookie) && stored.value == cookie->value;
    });
}

std::size_t CookieJar::size() {
    std::lock_guard lock(m_mutex);
    return m_cookies.size();
}

} // namespace F2::core::http
