#pragma once

#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/testing/DemoPlatform.h"
#include "engine/renderer/images/testing/FakeThumbnails.h"
#include "engine/renderer/images/testing/ImageFixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2::renderer::testing {

// The demo platform serving a folder of image files over HTTPS at /images/, trusted through its test
// authority, and request managers over it with a cache folder of their own. One per test suite: starting
// the platform takes a moment.
class ImageServer {
public:
    ImageServer() {
        if (m_platform.isRunning())
            setCaFilePath(m_platform.caFile());
    }
    ~ImageServer() { setCaFilePath(""); }
    ImageServer(const ImageServer&) = delete;
    ImageServer& operator=(const ImageServer&) = delete;

    bool isRunning() const { return m_platform.isRunning(); }
    F2::testing::DemoPlatform& platform() { return m_platform; }

    // Serves the files of this folder.
    void serve(const std::string& folder) {
        m_platform.control("POST", "/_demo/images/folder", R"({"folder": ")" + folder + R"("})");
        m_platform.setFaults(R"({"delay_ms":0,"drop":false,"drop_count":0,"refuse":false,"path_prefix":""})");
        m_platform.clearLog();
    }
    std::string url(const std::string& file) const { return m_platform.url("/images/" + file); }
    // How many requests for image files (those starting with `file`) the platform received since serve().
    std::size_t imageRequests(const std::string& file = {}) {
        return m_platform.requests("/images/" + file).size();
    }

    // A request manager whose cache lies in `cacheFolder` (ending with "/") and whose connectivity probe asks
    // this platform.
    std::unique_ptr<core::http::IRequestManager> requestManager(const std::string& cacheFolder) {
        core::http::curl::CurlRequestManager::Options options;
        options.cookieJar = std::make_shared<core::http::CookieJar>();
        options.httpCache = std::make_shared<core::http::HttpCache>(cacheFolder);
        options.connectivityProbeUrls = {m_platform.url("/redirect/0")};
        return std::make_unique<core::http::curl::CurlRequestManager>(std::move(options));
    }

private:
    F2::testing::DemoPlatform m_platform;
};

// The surroundings of image loading in a test: a folder of files the server serves, the request manager of
// the context with a cache folder of its own, a main thread whose bus the test runs, the thumbnails stand-in
// and the error log. The server is started once for the suite.
class WebImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new ImageServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_server->isRunning()) << "the demo platform did not start";
        s_server->serve(m_dir.path().string());
        m_context.setRequestManager(s_server->requestManager(m_cache.path().string() + "/"));
    }
    void TearDown() override { m_context.setRequestManager(nullptr); }

    static inline ImageServer* s_server = nullptr;
    test::TempDir m_dir;
    test::TempDir m_cache;
    MainThreadContext m_context;
    FakeThumbnails m_thumbnails;
    test::LogCapture m_log;
};

} // namespace F2::renderer::testing
