// The HTTP client against peers that answer byte by byte, plain or over TLS: answers a well-behaved test
// server never gives, and redirects between the two kinds of peer.
#include "engine/net/curl/CurlTransfer.h"

#include "engine/base/ProcessValues.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlHandlePool.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/testing/ResponseWaiter.h"
#include "engine/net/testing/WebSocketPeer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

using namespace F2::core::http;
using F2::testing::ResponseWaiter;
using F2::testing::WebSocketPeer;

// An HTTP server on a loopback port: each request head that comes in is kept and answered with what
// `answer` writes for it. Answers end their connection ("Connection: close"), since the peer serves one
// connection at a time and the client keeps idle ones.
class HttpPeer {
public:
    using Answer = std::function<std::string(const std::string& head)>;

    explicit HttpPeer(Answer answer, WebSocketPeer::Tls tls = WebSocketPeer::Tls::None)
        : m_tls(tls != WebSocketPeer::Tls::None)
        , m_peer(tls) {
        m_peer.serve([this, answer = std::move(answer)](WebSocketPeer::Connection& connection, int) {
            const std::string head = connection.readHead();
            if (head.empty())
                return;
            {
                std::lock_guard lock(m_mutex);
                m_heads.push_back(head);
            }
            connection.write(answer(head));
        });
    }

    std::string url(const std::string& path) const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_peer.port()) + path;
    }
    std::string caFile() const { return m_peer.caFile(); }
    std::vector<std::string> heads() {
        std::lock_guard lock(m_mutex);
        return m_heads;
    }

private:
    bool m_tls;
    WebSocketPeer m_peer;
    std::mutex m_mutex;
    std::vector<std::string> m_heads;
};

// The request line's target: "/x" of "GET /x HTTP/1.1".
std::string targetOf(const std::string& head) {
    const auto begin = head.find(' ') + 1;
    return head.substr(begin, head.find(' ', begin) - begin);
}

// A header's value in a request head ("" when absent).
std::string headerOf(const std::string& head, const std::string& name) {
    const std::string key = "\r\n" + name + ": ";
    const auto at = head.find(key);
    if (at == std::string::npos)
        return {};
    const auto begin = at + key.size();
    return head.substr(begin, head.find("\r\n", begin) - begin);
}

std::string answer(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string redirectTo(const std::string& location) {
    return answer("302 Found", "Location: " + location + "\r\n", "");
}

class CurlTransferTest : public ::testing::Test {
protected:
    void TearDown() override { F2::setCaFilePath(""); }

    ResponseWaiter::Outcome get(const Request& request) {
        return ResponseWaiter(m_manager->get(request)).wait();
    }

    F2::test::TempDir m_tmp;
    std::shared_ptr<CookieJar> m_jar = std::make_shared<CookieJar>();
    std::shared_ptr<HttpCache> m_cache = std::make_shared<HttpCache>(m_tmp.path().string() + "/");
    curl::CurlHandlePool m_pool;
    std::unique_ptr<curl::CurlRequestManager> m_manager = [this] {
        curl::CurlRequestManager::Options options;
        options.cookieJar = m_jar;
        options.httpCache = m_cache;
        options.handlePool = &m_pool;
        return std::make_unique<curl::CurlRequestManager>(std::move(options));
    }();
};

TEST_F(CurlTransferTest, ARedirectNeverLeavesTlsForPlainText) {
    // Set before the first request, read by the peers' threads once requests come.
    std::string plainLanding;
    std::string tlsLanding;
    HttpPeer tls(
        [&](const std::string& head) {
            const std::string target = targetOf(head);
            if (target == "/down")
                return redirectTo(plainLanding);
            if (target == "/hop")
                return redirectTo("/landed");
            return answer("200 OK", "", "tls landing\n");
        },
        WebSocketPeer::Tls::Verified);
    HttpPeer plain([&](const std::string& head) {
        return targetOf(head) == "/up" ? redirectTo(tlsLanding) : answer("200 OK", "", "plain landing\n");
    });
    plainLanding = plain.url("/landed");
    tlsLanding = tls.url("/landed");
    F2::setCaFilePath(tls.caFile());
    ASSERT_TRUE(m_jar->setCookie(*parseSetCookie(Uri(tls.url("/")), "sid=secret; Secure; Path=/")));
    ASSERT_TRUE(m_jar->setCookie(*parseSetCookie(Uri(tls.url("/")), "theme=dark; Path=/")));

    struct Case {
        std::string url;
        IResponse::NetworkError error;
        std::string body;
    };
    const Case cases[] = {
        {tls.url("/down"), IResponse::UnknownError, ""},
        {tls.url("/hop"), IResponse::NoError, "tls landing\n"},
        {plain.url("/up"), IResponse::NoError, "tls landing\n"},
    };
    for (const Case& c : cases) {
        Request request{Uri(c.url)};
        request.setMaxRedirects(3);
        const auto outcome = get(request);
        EXPECT_TRUE(outcome.finished) << c.url;
        EXPECT_EQ(outcome.error, c.error) << c.url;
        EXPECT_EQ(outcome.body, c.body) << c.url;
    }
    // Nothing reached the plain peer but the request addressed to it, which had no secure cookie.
    const auto plainHeads = plain.heads();
    ASSERT_EQ(plainHeads.size(), 1u);
    EXPECT_EQ(targetOf(plainHeads[0]), "/up");
    EXPECT_EQ(headerOf(plainHeads[0], "Cookie"), "theme=dark");
    // Over TLS the secure cookie goes with every hop.
    std::vector<std::string> tlsTargets;
    for (const std::string& head : tls.heads()) {
        tlsTargets.push_back(targetOf(head));
        if (tlsTargets.size() <= 3) {
            EXPECT_NE(headerOf(head, "Cookie").find("sid=secret"), std::string::npos) << head;
        }
    }
    EXPECT_EQ(tlsTargets, (std::vector<std::string>{"/down", "/hop", "/landed", "/landed"}));

    // libcurl's cookie engine, which picks the cookies of each followed hop, knows which ones are secure.
    CURL* handle = m_pool.take("https 127.0.0.1 1 0");
    ASSERT_NE(handle, nullptr);
    curl_slist* cookies = nullptr;
    ASSERT_EQ(curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies), CURLE_OK);
    std::string lines;
    for (curl_slist* item = cookies; item; item = item->next)
        lines += std::string(item->data) + "\n";
    curl_slist_free_all(cookies);
    curl_easy_cleanup(handle);
    // Netscape cookie lines: domain, subdomains, path, secure, expiry, name, value.
    EXPECT_NE(lines.find("\t/\tTRUE\t0\tsid\tsecret\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\t/\tFALSE\t0\ttheme\tdark\n"), std::string::npos) << lines;
}

TEST_F(CurlTransferTest, AnAnswerWithConflictingLengthsFails) {
    struct Case {
        const char* path;
        const char* lengths;
        bool accepted;
    };
    const Case cases[] = {
        {"/two-lines", "Content-Length: 5\r\nContent-Length: 7\r\n", false},
        {"/list", "Content-Length: 7, 5\r\n", false},
        {"/not-a-number", "Content-Length: 7\r\nContent-Length: 7x\r\n", false},
        {"/repeated", "Content-Length: 7\r\nContent-Length: 7\r\n", true},
        {"/repeated-list", "Content-Length: 7 , 7\r\n", true},
        {"/single", "Content-Length: 7\r\n", true},
    };
    HttpPeer peer([&](const std::string& head) {
        for (const Case& c : cases) {
            if (targetOf(head) == c.path)
                return std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n") + c.lengths + "\r\nabcdefg";
        }
        return answer("404 Not Found", "", "");
    });
    for (const Case& c : cases) {
        const auto outcome = get(Request{Uri(peer.url(c.path))});
        EXPECT_TRUE(outcome.finished) << c.path;
        if (c.accepted) {
            EXPECT_EQ(outcome.error, IResponse::NoError) << c.path;
            EXPECT_EQ(outcome.body, "abcdefg") << c.path;
        } else {
            EXPECT_EQ(outcome.error, IResponse::UnknownError) << c.path;
        }
    }
    // A refused answer is an answer: the request does not go again.
    EXPECT_EQ(peer.heads().size(), std::size(cases));
}

TEST_F(CurlTransferTest, StoredAnswersServeOnlyTheVariantTheirVaryNames) {
    HttpPeer peer([](const std::string& head) {
        const std::string variant = headerOf(head, "X-Variant");
        const std::string target = targetOf(head);
        if (target == "/revalidated")
            return headerOf(head, "If-None-Match") == "\"" + variant + "\""
                       ? std::string("HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n")
                       : answer("200 OK",
                                "Cache-Control: no-cache\r\nETag: \"" + variant + "\"\r\nVary: X-Variant\r\n",
                                "variant " + variant + "\n");
        const std::string vary = target == "/any" ? "*" : "Accept-Language, x-variant";
        return answer("200 OK", "Cache-Control: max-age=3600\r\nVary: " + vary + "\r\n",
                      "variant " + variant + "\n");
    });
    const auto fetch = [&](const std::string& path, const std::string& variant) {
        Request request{Uri(peer.url(path))};
        if (!variant.empty())
            request.setHeader("X-Variant", variant);
        return get(request).body;
    };
    const auto sentFor = [&](const std::string& path) {
        std::vector<std::string> sent;
        for (const std::string& head : peer.heads()) {
            if (targetOf(head) == path)
                sent.push_back(headerOf(head, "X-Variant") + "|" + headerOf(head, "If-None-Match"));
        }
        return sent;
    };

    for (const char* variant : {"a", "b", "b", "", "", "a", "a"})
        EXPECT_EQ(fetch("/fresh", variant), std::string("variant ") + variant + "\n") << variant;
    // Only a copy whose variant matches is served: each change of variant goes to the server.
    EXPECT_EQ(sentFor("/fresh"), (std::vector<std::string>{"a|", "b|", "|", "a|"}));

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fetch("/any", "a"), "variant a\n");
    EXPECT_EQ(sentFor("/any").size(), 2u); // "Vary: *" matches no later request

    // The validators of one variant never go out for another.
    for (const char* variant : {"a", "a", "b"})
        EXPECT_EQ(fetch("/revalidated", variant), std::string("variant ") + variant + "\n") << variant;
    EXPECT_EQ(sentFor("/revalidated"), (std::vector<std::string>{"a|", "a|\"a\"", "b|"}));
}

} // namespace
