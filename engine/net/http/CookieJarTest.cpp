#include "engine/net/http/CookieJar.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace F2::core::http;

Cookie parsed(const char* uri, const char* header) {
    auto cookie = parseSetCookie(Uri(uri), header);
    EXPECT_TRUE(cookie.has_value()) << header;
    return cookie.value_or(Cookie());
}

TEST(SetCookie, AttributesAndDefaults) {
    Cookie c = parsed("https://h.example/api/v1/login", "id=abc; path=/; secure");
    EXPECT_EQ(c.name, "id");
    EXPECT_EQ(c.value, "abc");
    EXPECT_EQ(c.domain, "h.example");
    EXPECT_EQ(c.path, "/");
    EXPECT_TRUE(c.secure);
    EXPECT_EQ(c.expires, kNoTime);

    c = parsed("https://a.h.example/api/v1/login", " lang = en ; Domain=.h.example; Path=/api/; HttpOnly");
    EXPECT_EQ(c.name, "lang");
    EXPECT_EQ(c.value, "en");
    EXPECT_EQ(c.domain, ".h.example");
    EXPECT_EQ(c.path, "/api");
    EXPECT_FALSE(c.secure);

    // Default path: the request path's directory.
    EXPECT_EQ(parsed("https://h/api/v1/login", "a=1").path, "/api/v1");
    EXPECT_EQ(parsed("https://h/login", "a=1").path, "/");
    EXPECT_EQ(parsed("https://h", "a=1").path, "/");
    EXPECT_EQ(parsed("https://h/api/v1/login", "a=1; path=relative").path, "/api/v1");
    EXPECT_EQ(parsed("https://h/", "a=%41%C3%A9").value, "A\xC3\xA9");
}

TEST(SetCookie, ExpiryMaxAgeWinsWhateverTheOrder) {
    const TimePoint before = currentTimePoint();
    const Cookie maxAgeFirst = parsed("https://h/", "a=1; max-age=10; expires=Sun, 06 Nov 1994 08:49:37 GMT");
    const Cookie maxAgeLast = parsed("https://h/", "a=1; expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=10");
    const TimePoint after = currentTimePoint();
    for (const Cookie& c : {maxAgeFirst, maxAgeLast}) {
        EXPECT_GE(c.expires, before + 10 * kTicksPerSecond);
        EXPECT_LE(c.expires, after + 10 * kTicksPerSecond);
    }
    EXPECT_EQ(parsed("https://h/", "a=1; expires=Sun, 06 Nov 1994 08:49:37 GMT").expires,
              784111777 * kTicksPerSecond);
    EXPECT_EQ(parsed("https://h/", "a=1; expires=soon").expires, kNoTime);
    Cookie gone = parsed("https://h/", "a=1; max-age=0");
    EXPECT_TRUE(gone.isExpired());
}

TEST(SetCookie, RefusedHeaders) {
    F2::test::LogCapture log;
    struct Case {
        const char* uri;
        const char* header;
    };
    const Case cases[] = {
        {"https://h.example/", "novalue"},
        {"https://h.example/", ""},
        {"https://h.example/", "a=1; domain="},
        {"https://h.example/", "a=1; domain=other.example"},
        {"https://h.example/", "a=1; domain=.example.org"},
        {"https://xh.example/", "a=1; domain=h.example"},
        // An address has no parent domain to widen to.
        {"https://10.1.2.3/", "a=1; domain=2.3"},
        {"https://10.1.2.3/", "a=1; domain=.1.2.3"},
        // Decoded line breaks would add a line to any request the cookie goes out with.
        {"https://h.example/", "a=x%0D%0AInjected: 1"},
        {"https://h.example/", "a=x%u000Ay"},
        {"https://h.example/", "a=x%00y"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseSetCookie(Uri(c.uri), c.header).has_value()) << c.uri << " " << c.header;
    EXPECT_TRUE(log.hasError("Invalid cookie: novalue"));
    EXPECT_EQ(parsed("https://10.1.2.3/", "a=1; domain=10.1.2.3").domain, ".10.1.2.3");
}

TEST(Cookie, Matching) {
    struct Case {
        const char* domain;
        const char* path;
        bool secure;
        const char* uri;
        bool matches;
    };
    const Case cases[] = {
        {".h.example", "", false, "https://h.example/", true},
        {".h.example", "", false, "https://x.h.example/", true},
        {".h.example", "", false, "https://xh.example/", false},
        {".h.example", "", false, "https://h.example.org/", false},
        {"h.example", "", false, "https://h.example/", true},
        {"h.example", "", false, "https://x.h.example/", false},
        {".0.0.1", "", false, "https://127.0.0.1/", false},
        {".127.0.0.1", "", false, "https://127.0.0.1/", true},
        {"h", "/api", false, "https://h/api", true},
        {"h", "/api", false, "https://h/api/x", true},
        {"h", "/api", false, "https://h/apix", false},
        {"h", "/api", false, "https://h/x/api/y", false},
        {"h", "/api/", false, "https://h/api/x", true},
        {"h", "", false, "https://h", true},
        {"h", "", true, "http://h/", false},
        {"h", "", true, "https://h/", true},
        {"h", "", true, "wss://h/", true},
        {"", "", false, "https://h/", false},
    };
    for (const Case& c : cases) {
        Cookie cookie("n", "v");
        cookie.domain = c.domain;
        cookie.path = c.path;
        cookie.secure = c.secure;
        EXPECT_EQ(cookie.matches(Uri(c.uri)), c.matches) << c.domain << c.path << " " << c.uri;
    }
    Cookie expired("n", "v");
    expired.domain = "h";
    expired.expires = currentTimePoint() - 1;
    EXPECT_FALSE(expired.matches(Uri("https://h/")));
    EXPECT_TRUE(expired.expired);
    Cookie strict("n", "v");
    strict.setSameSite(2);
    EXPECT_TRUE(strict.secure);
}

TEST(CookieJar, StoresUpdatesInPlaceAndRemovesExpired) {
    CookieJar jar;
    const Uri uri("https://h.example/api/x");
    for (const char* header : {"a=1; path=/", "b=2; path=/", "c=3; path=/other"})
        EXPECT_TRUE(jar.setCookie(*parseSetCookie(uri, header)));
    EXPECT_EQ(jar.cookieText(uri), "a=1; b=2");

    auto updated = parseSetCookie(uri, "a=9; path=/");
    EXPECT_FALSE(jar.contains(updated));
    EXPECT_TRUE(jar.setCookie(*updated));
    EXPECT_TRUE(jar.contains(updated));
    EXPECT_EQ(jar.cookieText(uri), "a=9; b=2"); // kept its place

    EXPECT_TRUE(jar.setCookie(*parseSetCookie(uri, "b=x; path=/; max-age=0")));
    EXPECT_EQ(jar.cookieText(uri), "a=9");
    EXPECT_EQ(jar.size(), 2u);

    // An expired cookie that replaces nothing is kept but never sent.
    EXPECT_TRUE(jar.setCookie(*parseSetCookie(uri, "d=4; path=/; max-age=0")));
    EXPECT_EQ(jar.size(), 3u);
    EXPECT_EQ(jar.cookieText(uri), "a=9");

    Cookie incomplete("e", "");
    incomplete.domain = "h.example";
    EXPECT_FALSE(jar.setCookie(incomplete));
    EXPECT_FALSE(jar.setCookie(Cookie("f", "1"))); // no domain
    Cookie broken("g", "1\r\nX: y");
    broken.domain = "h.example";
    EXPECT_FALSE(jar.setCookie(broken));
    EXPECT_EQ(jar.size(), 3u);
    EXPECT_FALSE(jar.contains(std::nullopt));
}

TEST(Cookie, WireValueIsPercentEncoded) {
    EXPECT_EQ(encodeCookieValue("aZ09~-_."), "aZ09~-_.");
    EXPECT_EQ(encodeCookieValue("a b;\r\n\xC3\xA9"), "a%20b%3B%0D%0A%C3%A9");
}

} // namespace
