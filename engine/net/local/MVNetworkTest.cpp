#include "engine/net/local/MVNetwork.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlHandlePool.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/testing/DemoPlatform.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace F2::core::http;
using F2::MVNetwork;

// The process's core as the facade sees it: a request manager of the test's own and a bus.
class NetworkContext : public F2::AppContext {
public:
    NetworkContext() {
        curl::CurlRequestManager::Options options;
        options.cookieJar = jar;
        options.httpCache = std::make_shared<HttpCache>(m_tmp.path().string() + "/");
        options.handlePool = &m_pool;
        m_manager = std::make_unique<curl::CurlRequestManager>(options);
        F2::AppContext::setCurrent(this);
    }
    ~NetworkContext() override {
        F2::AppContext::clearCurrent(this);
        m_manager.reset();
    }

    // Runs the bus's tasks, as the main loop does, until `done` holds.
    template <typename Done> bool runTasksUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (bus.processTasks() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    F2::MVMessageQueueImpl bus;

protected:
    F2::ResourceManager* contextResources() override { return nullptr; }
    F2::MVMessageQueueImpl* contextMessageQueue() override { return &bus; }
    IRequestManager* contextRequestManager() override { return m_manager.get(); }

private:
    F2::test::TempDir m_tmp;
    curl::CurlHandlePool m_pool;
    std::unique_ptr<curl::CurlRequestManager> m_manager;
};

struct ApiHost {
    explicit ApiHost(const std::string& host) { F2::setApiHost(host); }
    ~ApiHost() { F2::setApiHost(""); }
};

TEST(MVNetwork, CookiesGoToTheApiHostsDomain) {
    NetworkContext context;
    struct Case {
        const char* host;
        const char* name;
        const char* domain;
    };
    const Case cases[] = {
        {"eu.platform.example", "platform", ".platform.example"},
        {"km.platform.example", "lang", ".platform.example"},
        {"km.platform.example", "platform", ".km.platform.example"},
        {"xeu.platform.example", "lang", ".xeu.platform.example"},
        {"platform.example", "lang", ".platform.example"},
    };
    for (const Case& c : cases) {
        ApiHost host(c.host);
        MVNetwork::instance().setCookie(c.name, "v");
        const auto sent = context.jar->cookiesFor(Uri(std::string("https://") + c.host + "/"));
        const auto found = std::find_if(sent.begin(), sent.end(), [&](const Cookie& k) {
            return k.name == c.name && k.domain == c.domain;
        });
        EXPECT_NE(found, sent.end()) << c.host << " " << c.name;
    }
}

TEST(MVNetwork, CookiesAreReadForTheApiHost) {
    NetworkContext context;
    ApiHost host("api.platform.example");
    MVNetwork::instance().setCookie("lang", "en");
    Cookie narrower("lang", "de");
    narrower.domain = "api.platform.example";
    context.jar->setCookie(narrower);
    EXPECT_EQ(MVNetwork::instance().getCookie("lang"), "en"); // the first in jar order
    EXPECT_EQ(MVNetwork::instance().getCookie("missing"), "");
    MVNetwork::instance().setCookie("ssid", ""); // a new cookie without a value is refused
    EXPECT_EQ(MVNetwork::instance().getCookie("ssid"), "");
}

class MVNetworkOnline : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_platform = new F2::testing::DemoPlatform();
        F2::setCaFilePath(s_platform->caFile());
    }
    static void TearDownTestSuite() {
        F2::setCaFilePath("");
        delete s_platform;
    }
    void SetUp() override { ASSERT_TRUE(s_platform->isRunning()); }

    static F2::testing::DemoPlatform* s_platform;
};

F2::testing::DemoPlatform* MVNetworkOnline::s_platform = nullptr;

TEST_F(MVNetworkOnline, FetchedTextReachesTheMainThroughTheBus) {
    NetworkContext context;
    ApiHost host("127.0.0.1:" + std::to_string(s_platform->port()));
    MVNetwork::instance().setCookie("lang", "en");
    std::string body;
    bool called = false;
    MVNetwork::instance().fetchText(
        s_platform->url("/cookies/echo"), [&](std::string text) { body = std::move(text), called = true; },
        {{"X-Client", "zurered"}}, false, false);
    // Nothing runs on the worker: the answer waits for the main thread's bus drain.
    ASSERT_TRUE(context.runTasksUntil([&] { return called; }));
    EXPECT_EQ(body, R"({"cookie": "lang=en"})");
    const auto sent = s_platform->requests("/cookies/echo");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().header("X-Client"), "zurered");

    called = false;
    MVNetwork::instance().fetchText(
        s_platform->url("/cookies/echo"), [&](std::string text) { body = std::move(text), called = true; },
        {}, true, false);
    ASSERT_TRUE(context.runTasksUntil([&] { return called; }));
    EXPECT_EQ(body, R"({"cookie": ""})");
}

TEST_F(MVNetworkOnline, UploadsOneFilePart) {
    NetworkContext context;
    F2::test::TempDir dir;
    const std::string path = dir.file("report.txt");
    ASSERT_TRUE(F2::saveFile(path, std::string_view("file contents")));
    std::int32_t status = -1;
    std::string body;
    std::uint64_t lastSent = 0, lastTotal = 0;
    MVNetwork::instance().uploadFile(
        s_platform->url("/upload"), path,
        [&](std::int32_t s, std::string b) { status = s, body = std::move(b); },
        [&](std::uint64_t sent, std::uint64_t total) { lastSent = sent, lastTotal = total; });
    ASSERT_TRUE(context.runTasksUntil([&] { return status != -1; }));
    EXPECT_EQ(status, 200);
    EXPECT_NE(
        body.find(R"("headers": [["Content-Type", "application/octet-stream"], ["Content-Disposition", )"
                  R"("form-data; name=\"file\"; filename=\"report.txt\""]])"),
        std::string::npos)
        << body;
    EXPECT_NE(body.find(R"("size": 13, "data": "file contents")"), std::string::npos) << body;
    EXPECT_GT(lastTotal, 0u);
    EXPECT_EQ(lastSent, lastTotal);

    bool missing = false;
    MVNetwork::instance().uploadFile(s_platform->url("/upload"), dir.file("missing.txt"),
                                     [&](std::int32_t s, std::string b) { missing = s == 0 && b.empty(); },
                                     {});
    EXPECT_TRUE(missing); // at once, nothing sent
}

} // namespace
