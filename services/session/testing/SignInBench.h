#pragma once

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/FileSystem.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonValue.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/curl/TrafficSnifferLog.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/session/AuthService.h"
#include "services/session/SocialLoginService.h"
#include "services/wsapi/Envelope.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WireClock.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace F2::services::testing {

// The demo platform, the real HTTP client (its cache in a folder of the bench), the websocket API client and
// the authentication service in one application core, with the program's log written to "log.txt" at
// trace level. It stands where the login controller will: it records what the service posts.
class SignInBench : public wsapi::testing::WSAPIPlatformBench {
public:
    struct Demo {
        std::string identifier;
        std::string password;
        std::string code;
    };

    // The demo platform's test accounts, by profile id: plain, two factors by SMS, blocked.
    static constexpr std::int64_t kPlain = 11;
    static constexpr std::int64_t kTwoFactor = 12;
    static constexpr std::int64_t kBlocked = 13;

    SignInBench() {
        setApiScheme("https:");
        setApiHost("127.0.0.1:" + std::to_string(platform.port()));
        // As the configuration answer's "auth_api" gives it.
        ServerEndpoints::setAuthUrl("https://127.0.0.1:" + std::to_string(platform.port()));
        logPath = folder.file("log.txt");
        openLogFile(logPath);
        setLogLevel(0);
        core::http::curl::CurlRequestManager::Options options;
        options.cookieJar = std::make_shared<core::http::CookieJar>();
        options.httpCache = cache = std::make_shared<core::http::HttpCache>(folder.path().string() + "/");
        core.setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>(std::move(options)));
        // The server lets every answer be cached: keeping sign-ins out of the cache is the client's care.
        authControl(R"({"cacheable":true})");
        auto service = std::make_unique<AuthService>();
        auth = service.get();
        registry().registerService(std::move(service));
        m_handlers.push_back(
            bus()->subscribe<EventLogin>([this](const std::string& a) { logins.push_back(a); }));
        m_handlers.push_back(
            bus()->subscribe<EventAuthCode>([this](const std::string& a) { codes.push_back(a); }));
        m_handlers.push_back(bus()->subscribe<EventAnalyticsFlush>(
            [this](const VozAnalyticEvent& e) { analytics.push_back(e); }));
        m_handlers.push_back(bus()->subscribe<EventLogout>([this](bool) { ++logouts; }));
        m_handlers.push_back(bus()->subscribe<EventLogoutFinished>([this] { ++logoutsFinished; }));
        m_handlers.push_back(bus()->subscribe<EventAuthTokenReceived>([this] { ++tokensReceived; }));
        record<EventRecoveryCode>();
        record<EventRecoveryCodeVerified>();
        record<EventRecoveryIdentifier>();
        record<EventRestorePassword>();
        record<EventSubmitPasswordResult>();
        record<EventUserRegistered>();
        record<EventPhoneVerificationCodeRequested>();
        record<EventPhoneVerificationCodeSucceed>();
        record<EventPhoneVerificationCompleted>();
        record<EventPhoneVerificationError>();
        record<EventAuthEmailSendCode>();
        record<EventAuthEmailVerify>();
        record<EventAuthEmailChange>();
        core.setLocalStorage(std::make_unique<LocalStorage>(folder.file("localstorage")));
        SocialLoginService::setBrowser([this](const std::string& address) {
            std::lock_guard lock(m_pageMutex);
            m_page = address;
        });
        TrafficSnifferLog::instance().open(folder.file("sniffer.log"));
        startTrafficRecorder(folder.file("traffic"));
    }
    ~SignInBench() {
        SocialLoginService::stop();
        SocialLoginService::setBrowser({});
        stop();
        core.releaseRequestManager();
        TrafficSnifferLog::instance().close();
        stopTrafficRecorder();
        closeLogFileForTesting();
        ServerEndpoints::setAuthUrl("");
        setApiHost("");
    }

    // A test account of the demo platform's data (accounts.json), by profile id.
    static Demo account(std::int64_t id) {
        const auto bytes = loadFile(std::string(ZR_SOURCE_DIR) + "/tools/demo-platform/data/accounts.json");
        const json::JsonValue data = json::parseString(std::string(bytes.begin(), bytes.end()));
        for (const json::JsonValue& entry : data.get("accounts").asArray()) {
            if (entry.get("profile").get("id").asInt64() == id) {
                const json::JsonValue& signIn = entry.get("sign_in");
                return {signIn.get("identifier").asString(), signIn.get("password").asString(),
                        signIn.get("code").asString()};
            }
        }
        return {};
    }

    // Signs a test account in by password and waits for the outcome; the session id then.
    std::string signIn(const Demo& demo) {
        const std::size_t before = logins.size();
        auth->auth(demo.identifier, demo.password);
        waitForLogin(before + 1);
        return auth->ssid();
    }

    // The authorisation server's controls (POST /_demo/auth).
    std::string authControl(const std::string& json) { return platform.control("POST", "/_demo/auth", json); }

    bool waitForLogin(std::size_t count) {
        return runUntil([&] { return logins.size() >= count; });
    }
    bool waitForCode(std::size_t count) {
        return runUntil([&] { return codes.size() >= count; });
    }
    // Waits for the next recorded event after those seen so far and gives it ("EventName field|field"),
    // or "" when none comes.
    std::string nextEvent() {
        if (!runUntil([&] { return events.size() > m_eventsSeen; }))
            return {};
        return events[m_eventsSeen++];
    }

    // Logs the socket in with `ssid` as the program does after a sign-in, through the real websocket
    // client; whether the platform answered "authenticated" with true.
    bool socketAccepts(const std::string& ssid) {
        if (!client->isConnected("default") && !connect())
            return false;
        std::optional<std::string> answer;
        auto handler =
            bus()->subscribe<WSAPIEventReceived>([&](const std::string&, const wsapi::Message& message) {
                if (message.name() == "authenticated")
                    answer = message.text();
            });
        json::JsonValue body = json::JsonValue::emptyObject();
        body.set("ssid", json::JsonValue(ssid));
        body.set("protocol", json::JsonValue(3));
        const std::string requestId = wsapi::nextRequestId();
        const json::ByteArray envelope =
            wsapi::writeEnvelope({"authenticate", requestId, wsapi::steadyNowMs()}, body);
        if (!client->sendText(reinterpret_cast<const char*>(envelope.data()), envelope.size(), "default"))
            return false;
        return runUntil([&] { return answer.has_value(); }) && *answer == "true";
    }

    // Starts a social sign-in and waits for the page it opens in the browser, which the bench stands in
    // for; the page, or "" when none opened.
    std::string startSocial(std::int32_t provider, SocialLoginService::Callback callback) {
        {
            std::lock_guard lock(m_pageMutex);
            m_page.clear();
        }
        SocialLoginService::start(provider, std::move(callback));
        std::string page;
        runUntil([&] {
            std::lock_guard lock(m_pageMutex);
            page = m_page;
            return !page.empty();
        });
        return page;
    }

    // A GET as a browser makes it: redirects followed, the platform's authority trusted. The status of
    // the last answer; 0 when none came.
    long browse(const std::string& address) {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_CAINFO, platform.caFile().c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            handle, CURLOPT_WRITEFUNCTION,
            +[](char*, size_t size, size_t count, void*) { return size * count; });
        long status = 0;
        if (curl_easy_perform(handle) == CURLE_OK)
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(handle);
        return status;
    }

    // The program's log so far.
    std::string logText() {
        getLogger().flush();
        const auto bytes = loadFile(logPath);
        return std::string(bytes.begin(), bytes.end());
    }

    // Everything the run wrote to disk that a secret must never reach: the log, the traffic sniffer's and
    // recorder's files, and the HTTP cache's index and folder.
    std::string writtenText() {
        getLogger().flush();
        std::string text;
        const auto append = [&text](const std::string& path) {
            const auto bytes = loadFile(path);
            text.append(bytes.begin(), bytes.end());
            text += '\n';
        };
        append(logPath);
        append(folder.file("sniffer.log"));
        append(folder.file("traffic.csv"));
        append(cache->indexFilePath());
        for (const std::string& name : listDirectory(cache->folderPath())) {
            if (name == "." || name == "..")
                continue;
            text += name + '\n';
            append(cache->folderPath() + "/" + name);
        }
        return text;
    }

    test::TempDir folder;
    std::string logPath;
    std::shared_ptr<core::http::HttpCache> cache;
    AuthService* auth = nullptr;
    std::vector<std::string> logins;
    std::vector<std::string> codes;
    std::vector<VozAnalyticEvent> analytics;
    int logouts = 0;
    int logoutsFinished = 0;
    int tokensReceived = 0;

    // The service's other events, as "EventName field|field", in the order they came.
    std::vector<std::string> events;

private:
    static std::string fieldText(const std::string& text) { return text; }
    static std::string fieldText(bool flag) { return flag ? "true" : "false"; }
    template <typename Event> void record() {
        m_handlers.push_back(bus()->subscribe<Event>([this](const auto&... fields) {
            std::string line(Event::name);
            const char* separator = " ";
            ((line += separator, line += fieldText(fields), separator = "|"), ...);
            events.push_back(std::move(line));
        }));
    }

    std::vector<std::shared_ptr<void>> m_handlers;
    std::size_t m_eventsSeen = 0;
    std::mutex m_pageMutex;
    std::string m_page;
};

} // namespace F2::services::testing
