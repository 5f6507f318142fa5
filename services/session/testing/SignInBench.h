#pragma once

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/json/JsonValue.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/session/AuthService.h"
#include "services/wsapi/Envelope.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WireClock.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <memory>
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
    }
    ~SignInBench() {
        stop();
        core.releaseRequestManager();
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

    // The authorisation server's controls (POST /_demo/auth).
    std::string authControl(const std::string& json) { return platform.control("POST", "/_demo/auth", json); }

    bool waitForLogin(std::size_t count) {
        return runUntil([&] { return logins.size() >= count; });
    }
    bool waitForCode(std::size_t count) {
        return runUntil([&] { return codes.size() >= count; });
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

    // Everything the run wrote to disk that a secret must never reach: the log, and the HTTP cache's index
    // and folder.
    std::string writtenText() {
        getLogger().flush();
        std::string text;
        const auto append = [&text](const std::string& path) {
            const auto bytes = loadFile(path);
            text.append(bytes.begin(), bytes.end());
            text += '\n';
        };
        append(logPath);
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

private:
    std::vector<std::shared_ptr<void>> m_handlers;
};

} // namespace F2::services::testing
