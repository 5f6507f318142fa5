#include "engine/net/http/Uri.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/net/http/Headers.h"
#include "engine/net/http/Request.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using F2::core::http::Uri;

TEST(Uri, ComponentsWithoutTheirSeparators) {
    const Uri uri("https://user:secret@api.example.com:8443/a/b?x=1&y=2#top");
    EXPECT_EQ(uri.scheme(), "https");
    EXPECT_EQ(uri.component(Uri::User), "user");
    EXPECT_EQ(uri.component(Uri::Password), "secret");
    EXPECT_EQ(uri.host(), "api.example.com");
    EXPECT_EQ(uri.component(Uri::Port), "8443");
    EXPECT_EQ(uri.port(), 8443);
    EXPECT_EQ(uri.path(), "/a/b");
    EXPECT_EQ(uri.query(), "x=1&y=2");
    EXPECT_EQ(uri.component(Uri::Fragment), "top");

    const Uri plain("http://h.example/p");
    EXPECT_EQ(plain.port(), 0);
    EXPECT_TRUE(plain.range(Uri::Port).empty());
    EXPECT_TRUE(plain.range(Uri::Password).empty()); // the ":" after the scheme is no password
    EXPECT_TRUE(plain.range(Uri::User).empty());
    // An empty password is an absent one, so later edits never leave it behind the text's end.
    Uri emptyPassword("https://user:@h/p");
    EXPECT_EQ(emptyPassword.range(Uri::Password), Uri::Range{});
    emptyPassword.setScheme("");
    EXPECT_EQ(emptyPassword.component(Uri::User), "user");
}

TEST(Uri, UnparsableTextLeavesTheUriAsItWas) {
    F2::test::LogCapture log;
    Uri uri("not a uri");
    EXPECT_TRUE(uri.empty());
    EXPECT_TRUE(uri.host().empty());
    EXPECT_TRUE(log.hasError("Failed to parse URI 'not a uri'"));
    uri.parse("https://h/");
    EXPECT_FALSE(uri.parse("http://bad host/"));
    EXPECT_EQ(uri.toString(), "https://h/");
}

TEST(Uri, EditsKeepEveryOtherComponentOnItsBytes) {
    struct Case {
        const char* start;
        std::function<void(Uri&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"http://h/p", [](Uri& u) { u.setQuery("a=1"); }, "http://h/p?a=1"},
        {"http://h/p?a=1", [](Uri& u) { u.setQuery(""); }, "http://h/p"},
        {"http://h", [](Uri& u) { u.setPath("/x/y"); }, "http://h/x/y"},
        {"http://h", [](Uri& u) { u.setPath("x"); }, "http://h/x"},
        {"http://h/old?q", [](Uri& u) { u.setPath("new"); }, "http://h/new?q"},
        {"http://h:80/p", [](Uri& u) { u.setPort(0); }, "http://h/p"},
        {"http://h/p", [](Uri& u) { u.setPort(8080); }, "http://h:8080/p"},
        {"http://h/p", [](Uri& u) { u.setHost("other.example"); }, "http://other.example/p"},
        {"http://u:pw@h/p", [](Uri& u) { u.setScheme("https"); }, "https://u:pw@h/p"},
        {"http://h/p#f", [](Uri& u) { u.setQuery("?z"); }, "http://h/p?z#f"},
        // Only the separator: the query stays absent, so later edits cannot leave its range behind.
        {"http://h/aaaa/bbbb#f", [](Uri& u) { u.setQuery("?").setPath("p"); }, "http://h/p?#f"},
    };
    for (const Case& c : cases) {
        Uri uri(c.start);
        c.edit(uri);
        EXPECT_EQ(uri.toString(), c.expected) << c.start;
        // What the parser makes of the result is what the edit recorded.
        const Uri reparsed(uri.toString());
        for (int i = 0; i < Uri::ComponentCount; ++i) {
            EXPECT_EQ(uri.component(Uri::Component(i)), reparsed.component(Uri::Component(i)))
                << c.expected << " " << i;
            EXPECT_LE(uri.range(Uri::Component(i)).end, static_cast<int>(uri.toString().size()))
                << c.expected << " " << i;
        }
    }
    Uri ported("http://h/p");
    ported.setPort(8080).setQuery("k=v");
    EXPECT_EQ(ported.port(), 8080);
    EXPECT_EQ(ported.path(), "/p");
    EXPECT_EQ(ported.toString(), "http://h:8080/p?k=v");
}

TEST(Uri, HostInsertedAfterTheScheme) {
    // The URL parser cannot make such a URI, so it is built by removing the host.
    Uri uri("http://h/p");
    uri.setHost("");
    EXPECT_EQ(uri.toString(), "http:///p");
    uri.setHost("new.example");
    EXPECT_EQ(uri.toString(), "http://new.example/p");
    EXPECT_EQ(uri.path(), "/p");
}

TEST(Headers, NamesIgnoreAsciiCaseValuesDoNot) {
    F2::core::http::Headers headers;
    headers.add("Content-Type", "text/plain");
    headers.append("X-A", "1");
    headers.append("x-a", "2");
    headers.set("content-TYPE", "application/json");
    headers.set("", "ignored");
    headers.add("", "ignored");
    EXPECT_EQ(headers.count(), 3u);
    EXPECT_EQ(headers.begin()->first, "Content-Type");
    EXPECT_EQ(headers.value("CONTENT-type"), "application/json");
    EXPECT_EQ(headers.value("X-A"), "1");
    EXPECT_TRUE(headers.contains("x-A"));
    EXPECT_FALSE(headers.contains("X-B"));
    EXPECT_EQ(headers.value("X-B"), "");
}

TEST(Request, Defaults) {
    const F2::core::http::Request request{Uri("https://h/")};
    EXPECT_EQ(request.maxRedirects(), 0);
    EXPECT_EQ(request.timeoutMs, 30000);
    EXPECT_TRUE(request.acceptEncoding());
    EXPECT_FALSE(request.noCache());
    EXPECT_FALSE(request.noCookies());
}

} // namespace
