#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/testing/DemoPlatform.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace F2::commands::testing {

// The demo platform as the commands' HTTP API: the core gets a real request manager that trusts the
// platform's authority, and the API settings name the platform until this goes.
class PlatformHttp {
public:
    // `probeUrls`: where the connectivity check looks (empty: the platform itself, which answers).
    explicit PlatformHttp(AppCoreCommon& core, std::vector<std::string> probeUrls = {})
        : m_core(core)
        , m_scheme(apiScheme())
        , m_host(apiHost()) {
        setCaFilePath(platform.caFile());
        setApiScheme("https:");
        setApiHost("127.0.0.1:" + std::to_string(platform.port()));
        core::http::curl::CurlRequestManager::Options options;
        options.workerCount = 2;
        options.cookieJar = std::make_shared<core::http::CookieJar>();
        options.httpCache = std::make_shared<core::http::HttpCache>(m_cacheDir.path().string() + "/");
        options.connectivityProbeUrls =
            probeUrls.empty() ? std::vector<std::string>{platform.url("/")} : probeUrls;
        core.setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>(std::move(options)));
    }
    ~PlatformHttp() {
        m_core.releaseRequestManager();
        setApiScheme(m_scheme);
        setApiHost(m_host);
        setCaFilePath("");
    }

    // Runs the bus's tasks as they come until `done` holds or the limit passes.
    static bool drainUntil(MVMessageQueueImpl& bus, const std::function<bool()>& done,
                           std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        bus.processTasks();
        while (!done()) {
            const auto left = end - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                return false;
            if (auto task = bus.incoming().waitPopFor(left))
                (*task)();
        }
        return true;
    }

    F2::testing::DemoPlatform platform;

private:
    AppCoreCommon& m_core;
    std::string m_scheme;
    std::string m_host;
    test::TempDir m_cacheDir;
};

} // namespace F2::commands::testing
