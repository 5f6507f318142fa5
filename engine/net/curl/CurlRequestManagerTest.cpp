// The HTTP client against the demo platform over HTTPS with its test authority.
#include "engine/net/curl/CurlRequestManager.h"

#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/io/StandardIODevice.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlHandlePool.h"
#include "engine/net/curl/CurlResponse.h"
#include "engine/net/curl/TrafficSnifferLog.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/testing/DemoPlatform.h"
#include "engine/net/testing/ResponseWaiter.h"

#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace F2::core::http;
using F2::core::http::curl::CurlHandlePool;
using F2::core::http::curl::CurlRequestManager;
using F2::testing::DemoPlatform;
using F2::testing::ResponseWaiter;

class CurlRequestManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_platform = new DemoPlatform();
        F2::setCaFilePath(s_platform->caFile());
    }
    static void TearDownTestSuite() {
        F2::setCaFilePath("");
        delete s_platform;
        s_platform = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_platform->isRunning()) << "the demo platform did not start";
        s_platform->setFaults(
            R"({"delay_ms":0,"drop":false,"drop_count":0,"refuse":false,"path_prefix":""})");
        s_platform->clearLog();
        m_manager = makeManager({});
    }

    std::unique_ptr<CurlRequestManager> makeManager(CurlRequestManager::Options options) {
        options.cookieJar = m_jar;
        options.httpCache = m_cache;
        options.handlePool = &m_pool;
        return std::make_unique<CurlRequestManager>(std::move(options));
    }

    Request request(const std::string& path) const { return Request{Uri(s_platform->url(path))}; }

    ResponseWaiter::Outcome get(const std::string& path) {
        return ResponseWaiter(m_manager->get(request(path))).wait();
    }
    ResponseWaiter::Outcome get(Request r) { return ResponseWaiter(m_manager->get(r)).wait(); }

    static DemoPlatform* s_platform;
    F2::test::TempDir m_tmp;
    std::shared_ptr<CookieJar> m_jar = std::make_shared<CookieJar>();
    std::shared_ptr<HttpCache> m_cache = std::make_shared<HttpCache>(m_tmp.path().string() + "/");
    CurlHandlePool m_pool;
    std::unique_ptr<CurlRequestManager> m_manager;
};

DemoPlatform* CurlRequestManagerTest::s_platform = nullptr;

std::string query(std::initializer_list<const char*> cookies) {
    std::string text = "/cookies/set?";
    for (const char* cookie : cookies) {
        char* escaped = curl_easy_escape(nullptr, cookie, 0);
        text += std::string("cookie=") + escaped + "&";
        curl_free(escaped);
    }
    return text;
}

TEST_F(CurlRequestManagerTest, CookiesAreStoredAndSentBackByTheirRules) {
    auto set = m_manager->get(
        request(query({"plain=1; Path=/", "sec=2; Secure; Path=/", "old=3; Max-Age=0",
                       "past=4; Expires=Sun, 06 Nov 1994 08:49:37 GMT", "scoped=5; Path=/cookies/deep",
                       "dom=6; Domain=127.0.0.1", "wide=7; Domain=0.0.1", "inj=x%0D%0AX-Injected:%201"})));
    const auto outcome = ResponseWaiter(set).wait();
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(std::static_pointer_cast<F2::core::http::curl::CurlResponse>(set)->newCookies(),
              "plain=1; sec=2; scoped=5; dom=6");

    const std::string echo = get("/cookies/echo").body;
    EXPECT_NE(echo.find("plain=1"), std::string::npos) << echo;
    EXPECT_NE(echo.find("sec=2"), std::string::npos) << echo;
    EXPECT_NE(echo.find("dom=6"), std::string::npos) << echo;
    for (const char* absent : {"old=", "past=", "scoped=", "wide=", "inj=", "Injected"})
        EXPECT_EQ(echo.find(absent), std::string::npos) << absent << " in " << echo;
    EXPECT_NE(get("/cookies/deep/x").body.find("scoped=5"), std::string::npos);
    EXPECT_EQ(get("/cookies/deeper").body.find("scoped=5"), std::string::npos);
    // Over plain http: "plain" and "dom" (whose path defaults to "/cookies"), not the secure one.
    EXPECT_EQ(m_jar->cookiesFor(Uri("http://127.0.0.1/cookies/echo")).size(), 2u);

    // The same pooled handle sends nothing when the request wants no cookies, nor once the jar drops one.
    Request bare = request("/cookies/echo");
    bare.setNoCookies(true);
    EXPECT_EQ(get(bare).body, R"({"cookie": ""})");
    ASSERT_TRUE(get(query({"plain=gone; Path=/; Max-Age=0"})).finished);
    EXPECT_EQ(get("/cookies/echo").body.find("plain="), std::string::npos);
}

TEST_F(CurlRequestManagerTest, CachedAnswersAreRevalidatedAndServedFromTheCache) {
    auto first = get("/cache/etag/a");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "a version 1\n");
    auto second = get("/cache/etag/a");
    EXPECT_EQ(second.status, 304);
    EXPECT_EQ(second.error, IResponse::NoError);
    EXPECT_EQ(second.body, "a version 1\n");
    auto sent = s_platform->requests("/cache/etag/a");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].hasHeader("If-None-Match"));
    EXPECT_EQ(sent[1].header("If-None-Match"), "\"a-1\"");
    EXPECT_TRUE(sent[1].hasHeader("If-Modified-Since"));

    s_platform->control("POST", "/_demo/cache/bump/a");
    EXPECT_EQ(get("/cache/etag/a").body, "a version 2\n");

    EXPECT_EQ(get("/cache/modified/b").status, 200);
    auto modified = get("/cache/modified/b");
    EXPECT_EQ(modified.status, 304);
    EXPECT_EQ(modified.body, "b version 1\n");

    // A fresh copy answers at once: nothing is sent, and a handler connected afterwards runs at once.
    EXPECT_EQ(get("/cache/fresh/c").status, 200);
    auto cached = m_manager->get(request("/cache/fresh/c"));
    EXPECT_TRUE(cached->isFinished());
    const auto fromCache = ResponseWaiter(cached).wait();
    EXPECT_EQ(fromCache.status, 0);
    EXPECT_EQ(fromCache.body, "c version 1\n");
    EXPECT_EQ(s_platform->requests("/cache/fresh/c").size(), 1u);
}

TEST_F(CurlRequestManagerTest, PrivateFailedAndDamagedAnswersAreNeverCached) {
    struct Case {
        const char* path;
        IResponse::NetworkError error;
    };
    const Case cases[] = {
        {"/cache/private/p", IResponse::NoError},
        {"/cache/no-store/n", IResponse::NoError},
        {"/cache/missing/m", IResponse::HTTPError},
        {"/gzip-truncated?size=100000", IResponse::RemoteHostClosed},
        {"/abort?size=100000&sent=5000", IResponse::RemoteHostClosed},
        {"/bad-chunked", IResponse::RemoteHostClosed},
    };
    for (const Case& c : cases) {
        const auto outcome = get(c.path);
        EXPECT_TRUE(outcome.finished) << c.path;
        EXPECT_EQ(outcome.error, c.error) << c.path;
        const std::string key = m_manager->cacheKeyFor(request(c.path));
        EXPECT_FALSE(m_cache->contains(key, m_cache->cacheFilePath(key))) << c.path;
        EXPECT_FALSE(F2::fileExists(m_cache->cacheFilePath(key))) << c.path;
    }
    EXPECT_EQ(get("/cache/missing/m").status, 404);
    // Only what the folder's index names is in it: no half-written file is left behind.
    EXPECT_EQ(F2::listDirectory(m_cache->folderPath()).size(), 2u);

    // A whole compressed body is decoded, stored and then served decoded from the cache.
    const auto whole = get("/gzip?size=100000");
    EXPECT_EQ(whole.error, IResponse::NoError);
    ASSERT_EQ(whole.body.size(), 100000u);
    EXPECT_EQ(whole.body.substr(0, 11), "0123456789a");
    auto again = m_manager->get(request("/gzip?size=100000"));
    EXPECT_TRUE(again->isFinished());
    EXPECT_EQ(ResponseWaiter(again).wait().body, whole.body);
}

TEST_F(CurlRequestManagerTest, CachedCopiesBelongToTheUserTheyWereFetchedFor) {
    ASSERT_TRUE(get(query({"user=alice; Path=/"})).finished);
    EXPECT_EQ(get("/cache/user/x").body, "for alice\n");
    EXPECT_TRUE(m_manager->get(request("/cache/user/x"))->isFinished()); // alice's fresh copy
    ASSERT_TRUE(get(query({"user=bob; Path=/"})).finished);
    EXPECT_EQ(get("/cache/user/x").body, "for bob\n");
    EXPECT_EQ(s_platform->requests("/cache/user/x").size(), 2u);
}

TEST_F(CurlRequestManagerTest, HandlesAndConnectionsAreReusedButAPostGoesOnItsOwn) {
    std::int64_t now = 1000000;
    m_pool.setClockForTesting([&now] { return now; });
    ASSERT_EQ(get("/api/version").status, 200);
    EXPECT_EQ(m_pool.size(), 1u);
    ASSERT_EQ(get("/api/version").status, 200);
    EXPECT_EQ(m_pool.size(), 1u);
    auto sent = s_platform->requests("/api/version");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].peerPort, sent[1].peerPort); // the same connection

    const std::vector<std::uint8_t> body{'{', '}'};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ResponseWaiter(m_manager->post(request("/upload"), body)).wait().status, 200);
    const auto posts = s_platform->requests("/upload");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NE(posts[0].peerPort, posts[1].peerPort);
    EXPECT_NE(posts[0].peerPort, sent[1].peerPort);
    EXPECT_EQ(posts[0].header("Content-Length"), "2");
    EXPECT_FALSE(posts[0].hasHeader("Transfer-Encoding"));
    EXPECT_FALSE(posts[0].hasHeader("Expect"));
    EXPECT_EQ(m_pool.size(), 2u); // one GET handle, one POST handle

    // A handle idle for longer than the limit is gone at the next lookup.
    now += CurlHandlePool::kIdleLimitMs;
    m_pool.evictIdle();
    EXPECT_EQ(m_pool.size(), 2u);
    now += 1;
    m_pool.evictIdle();
    EXPECT_EQ(m_pool.size(), 0u);
}

TEST_F(CurlRequestManagerTest, AFailedRequestRunsAgainOnlyWhenItMayGoTwice) {
    ASSERT_EQ(get("/api/version").status, 200);
    s_platform->setFaults(R"({"drop_count":1})");
    // The pooled connection is cut under the GET: it is sent again and the caller sees the answer.
    EXPECT_EQ(get("/api/version").status, 200);
    EXPECT_EQ(s_platform->requests("/api/version").size(), 3u);

    const std::vector<std::uint8_t> body{'x'};
    ASSERT_EQ(ResponseWaiter(m_manager->post(request("/upload"), body)).wait().status, 200);
    s_platform->setFaults(R"({"drop_count":1})");
    const auto failed = ResponseWaiter(m_manager->post(request("/upload"), body)).wait();
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(failed.error, IResponse::RemoteHostClosed);
    EXPECT_EQ(s_platform->requests("/upload").size(), 2u); // never twice
}

TEST_F(CurlRequestManagerTest, ASequentialDeviceIsSentChunked) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    F2::io::StandardIODevice device;
    device.setHandle(fds[0]);
    ASSERT_EQ(::write(fds[1], "streamed body", 13), 13);
    ::close(fds[1]);
    const auto outcome = ResponseWaiter(m_manager->post(request("/upload"), &device)).wait();
    EXPECT_EQ(outcome.body, R"({"size": 13, "data": "streamed body"})");
    const auto sent = s_platform->requests("/upload");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(sent[0].hasHeader("Content-Length"));
}

TEST_F(CurlRequestManagerTest, AbortedMidwayEndsCancelledWithoutFinishing) {
    auto response = m_manager->get(request("/trickle?count=200&interval_ms=20"));
    response->onReadyRead([](IResponse& r) { r.abort(); });
    ResponseWaiter waiter(response);
    const auto outcome = waiter.wait();
    EXPECT_EQ(outcome.error, IResponse::OperationCancelled);
    EXPECT_EQ(outcome.errorCount, 1);
    EXPECT_EQ(outcome.finishedCount, 0);
    const auto aborted = m_manager->get(request("/api/version"));
    aborted->abort();
    EXPECT_FALSE(aborted->isFinished());
}

TEST_F(CurlRequestManagerTest, ARequestThatNeverRanLetsGoOfItsHandlersWhenTheManagerGoes) {
    CurlRequestManager::Options options;
    options.workerCount = 1;
    m_manager = makeManager(options);
    // The only worker is busy with the first transfer, so the second is still queued when the manager goes.
    const auto busy = m_manager->get(request("/trickle?count=10&interval_ms=50"));
    auto queued = m_manager->get(request("/api/version"));
    // A caller keeping its response alive through its own handler, as callers do.
    queued->onFinished([keep = queued](IResponse&) {});
    const std::weak_ptr<IResponse> watched = queued;
    queued.reset();
    m_manager.reset();
    EXPECT_TRUE(watched.expired()) << "the never-run transfer keeps itself alive";
}

TEST_F(CurlRequestManagerTest, AnAnswerThatTricklesInTimesOut) {
    CurlRequestManager::Options options;
    options.stallBytesPerSecond = 1000;
    options.stallSeconds = 1;
    m_manager = makeManager(options);
    const auto outcome = get("/trickle?count=100&interval_ms=200");
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.error, IResponse::Timeout);
}

TEST_F(CurlRequestManagerTest, RedirectsAreFollowedWithinTheLimit) {
    const auto notFollowed = get("/redirect/1");
    EXPECT_EQ(notFollowed.status, 302);
    EXPECT_EQ(notFollowed.error, IResponse::NoError);

    Request follow = request("/redirect/2");
    follow.setMaxRedirects(3);
    const auto followed = get(follow);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived\n");

    follow.setMaxRedirects(1);
    auto tooMany = m_manager->get(follow);
    const auto outcome = ResponseWaiter(tooMany).wait();
    EXPECT_EQ(outcome.error, IResponse::OperationCancelled);
    EXPECT_EQ(outcome.finishedCount, 0);
    EXPECT_EQ(tooMany->headers().value("Location"), "/redirect/1");
}

TEST_F(CurlRequestManagerTest, ConnectivityCheckSharesOneProbe) {
    CurlRequestManager::Options options;
    options.connectivityProbeUrls = {s_platform->url("/"), s_platform->url("/")};
    m_manager = makeManager(options);
    const auto ask = [this] {
        std::vector<std::promise<bool>> answers(3);
        for (auto& answer : answers)
            m_manager->checkConnectivity([&answer](bool reachable) { answer.set_value(reachable); });
        std::vector<bool> results;
        for (auto& answer : answers) {
            auto future = answer.get_future();
            EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
            results.push_back(future.get());
        }
        return results;
    };
    EXPECT_EQ(ask(), (std::vector<bool>{true, true, true}));
    const auto probes = s_platform->requests("/");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].method, "HEAD");

    s_platform->setFaults(R"({"refuse":true})");
    EXPECT_EQ(ask(), (std::vector<bool>{false, false, false}));
}

TEST_F(CurlRequestManagerTest, ACertificateOfAnotherAuthorityIsRefused) {
    const std::string other = s_platform->otherAuthority();
    ASSERT_TRUE(F2::fileExists(other));
    F2::setCaFilePath(other);
    const auto refused = get("/api/version");
    F2::setCaFilePath(s_platform->caFile());
    EXPECT_TRUE(refused.finished);
    EXPECT_EQ(refused.error, IResponse::SSLHandshakeFailed);
    EXPECT_TRUE(s_platform->requests("/api/version").empty());
}

TEST_F(CurlRequestManagerTest, TrafficLogsHoldNoSecrets) {
    F2::test::TempDir dir;
    ASSERT_TRUE(F2::TrafficSnifferLog::instance().open(dir.file("sniffer.log")));
    ASSERT_TRUE(F2::startTrafficRecorder(dir.file("traffic")));
    ASSERT_TRUE(get(query({"ssid=topsecret; Path=/"})).finished);
    const std::string json = R"({"identifier":"me","password":"hunter2"})";
    const std::vector<std::uint8_t> body(json.begin(), json.end());
    Request login = request("/upload?token=tok123");
    login.setHeader("Authorization", "Bearer bearer123");
    ASSERT_EQ(ResponseWaiter(m_manager->post(login, body)).wait().status, 200);
    const auto entries = F2::TrafficSnifferLog::instance().entries();
    F2::TrafficSnifferLog::instance().close();
    F2::stopTrafficRecorder();

    const auto file = F2::loadFile(dir.file("sniffer.log"));
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(entries.size(), 4u);
    for (const char* secret : {"topsecret", "hunter2", "tok123", "bearer123"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    EXPECT_NE(text.find(R"(\"identifier\":\"me\")"), std::string::npos) << text;
    EXPECT_NE(text.find("ssid=***"), std::string::npos) << text;

    const auto csv = F2::loadFile(dir.file("traffic.csv"));
    const std::string records(csv.begin(), csv.end());
    EXPECT_NE(records.find("POST /upload?token=tok123,127.0.0.1"), std::string::npos) << records;
}

} // namespace

namespace {

TEST_F(CurlRequestManagerTest, ASecretQueryIsMaskedInEveryRecordAndNeverCached) {
    F2::test::TempDir dir;
    ASSERT_TRUE(F2::TrafficSnifferLog::instance().open(dir.file("sniffer.log")));
    ASSERT_TRUE(F2::startTrafficRecorder(dir.file("traffic")));
    // A fresh answer that the cache would keep and serve for a plain request.
    Request secret = request("/cache/fresh/s?q=c2Vzc2lvbi10b2tlbg%3D%3D&rawtokenpiece");
    secret.setSecretQuery(true);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(get(secret).status, 200);
    F2::TrafficSnifferLog::instance().close();
    F2::stopTrafficRecorder();

    EXPECT_EQ(s_platform->requests("/cache/fresh/s").size(), 2u);
    std::string written;
    for (const std::string& file :
         {dir.file("sniffer.log"), dir.file("traffic.csv"), m_cache->indexFilePath()}) {
        const auto bytes = F2::loadFile(file);
        written.append(bytes.begin(), bytes.end());
    }
    for (const auto& entry : F2::listDirectory(m_cache->folderPath()))
        written += entry;
    for (const char* secretPart : {"c2Vzc2lvbi10b2tlbg", "rawtokenpiece"})
        EXPECT_EQ(written.find(secretPart), std::string::npos) << secretPart << " in " << written;
    EXPECT_NE(written.find("q=***&***"), std::string::npos) << written;
    EXPECT_TRUE(m_cache->entries().empty());
}

} // namespace
