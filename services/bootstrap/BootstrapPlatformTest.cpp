// The start-up against the demo platform, through the real HTTP client: configuration, app-init,
// translations and features, and their failure paths.

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/text/MVLocalization.h"
#include "services/bootstrap/AmplitudeService.h"
#include "services/bootstrap/BootstrapEvents.h"
#include "services/bootstrap/BootstrapRequests.h"
#include "services/bootstrap/CompanyInfo.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/bootstrap/TranslationsService.h"
#include "services/commands/MVMessageData.h"
#include "services/features/FeaturesRequest.h"
#include "services/features/FeaturesService.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace F2 {
namespace {

using services::wsapi::testing::WSAPIPlatformBench;

// The key the demo platform enciphers its alternative lists with.
constexpr const char* kAlternativeKey = "5a7572657265642d64656d6f2d616c7465726e61746976652d6b65792d303031";

// The demo platform and one application core with the real HTTP client (its cache in the bench's folder),
// the feature flag service and the translations service; the program's log goes to "log.txt". The test
// stands where the login controller will: it asks for the features once the configuration is answered
// and records what the start-up posts.
class BootstrapPlatformTest : public ::testing::Test, public WSAPIPlatformBench {
protected:
    BootstrapPlatformTest() {
        ServerEndpoints::reset();
        CompanyInfo::reset();
        BootstrapRequests::reset();
        setApiScheme("https:");
        setApiHost(host());
        setProxySetting("");
        currentLanguage() = "en";
        ServerEndpoints::update([](ServerEndpoints::Values& v) { v.alternativeListKey = kAlternativeKey; });
        // The translations it receives are cached in the temporary folder, where the program would read
        // them at its next start: the run keeps them in its own.
        if (const char* saved = std::getenv("TMPDIR"))
            m_savedTmpdir = saved;
        ::setenv("TMPDIR", folder.path().c_str(), 1);
        logPath = folder.file("log.txt");
        openLogFile(logPath);
        setLogLevel(0);
        core::http::curl::CurlRequestManager::Options options;
        options.cookieJar = jar = std::make_shared<core::http::CookieJar>();
        options.httpCache = cache =
            std::make_shared<core::http::HttpCache>(folder.path().string() + "/cache/");
        options.connectivityProbeUrls = {platform.url("/api/version")};
        core.setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>(std::move(options)));
        core.setLocalStorage(std::make_unique<LocalStorage>(folder.file("localstorage")));
        platform.control("POST", "/_demo/startup", R"({"reset":true})");

        auto features = std::make_unique<services::FeaturesService>();
        this->features = features.get();
        registry().registerService(std::move(features));
        auto translations = std::make_unique<services::TranslationsService>();
        this->translations = translations.get();
        registry().registerService(std::move(translations));

        keep(bus()->subscribe<EventApiConfigurationAnswered>([this](bool applied) {
            answered.push_back(applied);
            mainThreadOnly(std::this_thread::get_id());
            if (applied)
                requestFeatures();
        }));
        keep(bus()->subscribe<EventAutoLogin>([this] { record("auto-login"); }));
        keep(bus()->subscribe<EventShowLogin>([this] { record("show-login"); }));
        keep(bus()->subscribe<EventHTTPFeaturesReceived>([this](const std::string&) { record("features"); }));
        keep(bus()->subscribe<EventLanguageChanged>([this] { record("language"); }));
        ServerEndpoints::endpointsChanged().connect([this] { mainThreadOnly(std::this_thread::get_id()); });
    }
    ~BootstrapPlatformTest() override {
        stop();
        core.releaseRequestManager();
        closeLogFileForTesting();
        ServerEndpoints::reset();
        CompanyInfo::reset();
        setApiHost("");
        if (m_savedTmpdir)
            ::setenv("TMPDIR", m_savedTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(platform.port()); }
    void keep(std::shared_ptr<void> handler) { m_handlers.push_back(std::move(handler)); }
    void record(const std::string& what) { events.push_back(what); }
    void mainThreadOnly(std::thread::id id) {
        if (id != m_main)
            ++offMainThread;
    }
    bool hasEvent(const std::string& what) const {
        return std::find(events.begin(), events.end(), what) != events.end();
    }
    // The paths the platform was asked for, in order, without the controls.
    std::vector<std::string> asked() {
        std::vector<std::string> paths;
        for (const auto& request : platform.requests())
            paths.push_back(request.path);
        return paths;
    }
    std::size_t count(const std::string& path) {
        const auto paths = asked();
        return static_cast<std::size_t>(std::count(paths.begin(), paths.end(), path));
    }
    std::string startup(const std::string& json) { return platform.control("POST", "/_demo/startup", json); }
    // Runs frames until `done` holds, moving the timers' clock on by `stepMs` every 50 ms of real time
    // (the network's); false after `limit`.
    bool runWithClock(const std::function<bool()>& done, std::int64_t stepMs,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto start = std::chrono::steady_clock::now();
        auto nextStep = start;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now - start > limit)
                return false;
            if (now >= nextStep) {
                advance(stepMs);
                nextStep = now + std::chrono::milliseconds(50);
            }
            if (auto task = bus()->incoming().waitPopFor(std::chrono::milliseconds(10)))
                (*task)();
            core.processFrame();
        }
        return true;
    }
    std::string writtenText() {
        getLogger().flush();
        std::string text;
        const auto bytes = loadFile(logPath);
        text.assign(bytes.begin(), bytes.end());
        for (const std::string& name : listDirectory(cache->folderPath())) {
            const auto content = loadFile(cache->folderPath() + "/" + name);
            text.append(content.begin(), content.end());
        }
        const auto index = loadFile(cache->indexFilePath());
        text.append(index.begin(), index.end());
        return text;
    }

    test::TempDir folder;
    std::string logPath;
    std::shared_ptr<core::http::CookieJar> jar;
    std::shared_ptr<core::http::HttpCache> cache;
    services::FeaturesService* features = nullptr;
    services::TranslationsService* translations = nullptr;
    std::vector<bool> answered;
    std::vector<std::string> events;
    int offMainThread = 0;

private:
    std::optional<std::string> m_savedTmpdir;
    std::thread::id m_main = std::this_thread::get_id();
    std::vector<std::shared_ptr<void>> m_handlers;
};

TEST_F(BootstrapPlatformTest, StartUpRunsConfigurationAppInitTranslationsAndFeaturesOnTheMainThread) {
    // The configuration host answers; the API host it names replaces the start-up's.
    setApiHost("127.0.0.1:1");
    ServerEndpoints::update([this](ServerEndpoints::Values& v) { v.authorizeHost = host(); });
    translations->requestRoutes();
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(
        runUntil([&] { return hasEvent("auto-login") && hasEvent("features") && hasEvent("language"); }));
    ASSERT_TRUE(runUntil([&] { return features->isReady() && !translations->languageList().empty(); }));

    EXPECT_EQ(answered, std::vector<bool>{true});
    EXPECT_EQ(offMainThread, 0);
    EXPECT_TRUE(ServerEndpoints::isApiConfigurationApplied());
    EXPECT_EQ(ServerEndpoints::apiHost(), host());
    EXPECT_EQ(ServerEndpoints::webSocketUrl(), "wss://" + host() + "/echo/websocket");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://" + host() + "/");
    EXPECT_EQ(CompanyInfo::current().countryId, 194);
    EXPECT_EQ(MVLocalization::instance().translate("desktop.demo.greeting"), "Hello from en");
    const auto paths = asked();
    const auto position = [&](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) - paths.begin();
    };
    EXPECT_LT(position("/api/configuration"), position("/api/appinit"));
    EXPECT_LT(position("/api/appinit"), position("/api/lang/route-translations"));
    EXPECT_LT(position("/api/configuration"), position("/api/v2/features"));
    EXPECT_EQ(translations->languageList().front().name, "en");

    // Once the flags are known, a language whose flag is off is not kept.
    translations->requestRoutes();
    ASSERT_TRUE(runUntil([&] { return count("/api/lang/routes") == 2; }));
    runUntil([] { return false; }, std::chrono::seconds(1));
    for (const auto& language : translations->languageList())
        EXPECT_NE(language.name, "ar");

    // After a logout the flags fall back to the list received before the login, without a request.
    const auto lists = std::count(events.begin(), events.end(), "features");
    repostCachedFeatures();
    ASSERT_TRUE(runUntil([&] { return std::count(events.begin(), events.end(), "features") == lists + 1; }));
    EXPECT_EQ(count("/api/v2/features"), 1u);

    // After a sign-in: the company of the user's country, and the translations again with the version
    // held, which the platform answers with "not modified".
    const auto before = events.size();
    BootstrapRequests::updateCompany(194);
    int companies = 0;
    auto handler = bus()->subscribe<EventCompanyInfoUpdated>([&] { ++companies; });
    ASSERT_TRUE(runUntil([&] { return companies == 1; }));
    EXPECT_EQ(CompanyInfo::current().email, "support@demo-trading.test");
    EXPECT_EQ(CompanyInfo::supportEmail(), "support@demo-trading.test");
    translations->requestRouteTranslations("en");
    ASSERT_TRUE(runUntil([&] { return events.size() > before; }));
    const auto again = platform.requests("/api/lang/route-translations");
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again.back().header("if-modified-since"), "1");
    EXPECT_EQ(MVLocalization::instance().translate("desktop.demo.greeting"), "Hello from en");
}

TEST_F(BootstrapPlatformTest, AConfigurationHostThatIsDownLeadsToTheAlternativeAddresses) {
    startup(R"({"faults":{"configuration":"drop"},"alternatives":{"1":["https://127.0.0.1:1/","https://)" +
            host() + R"(/mirror/"]}})");
    ServerEndpoints::update([this](ServerEndpoints::Values& v) {
        v.alternativeListUrls = {platform.url("/alternative/0/data.json.enc"),
                                 platform.url("/alternative/1/data.json.enc"),
                                 platform.url("/alternative/2/data.json.enc")};
    });
    test::LogCapture log;
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(runUntil([&] { return hasEvent("auto-login"); }));

    EXPECT_EQ(answered, std::vector<bool>{true});
    EXPECT_TRUE(log.hasError("requestApiConfiguration wrong answer"));
    EXPECT_TRUE(log.hasError("requestAlternativeAPI error: 404"));
    EXPECT_EQ(count("/api/version"), 1u);
    EXPECT_EQ(count("/alternative/0/data.json.enc"), 1u);
    EXPECT_EQ(count("/alternative/1/data.json.enc"), 1u);
    EXPECT_EQ(count("/alternative/2/data.json.enc"), 0u);
    EXPECT_EQ(count("/mirror/api/configuration"), 1u);
    EXPECT_EQ(ServerEndpoints::authorizeHost(), host());
    EXPECT_EQ(offMainThread, 0);
}

TEST_F(BootstrapPlatformTest, WithoutTheInternetAppInitFollowsAtOnce) {
    startup(R"({"faults":{"configuration":"garbage"}})");
    core::http::curl::CurlRequestManager::Options options;
    options.cookieJar = jar;
    options.connectivityProbeUrls = {"https://127.0.0.1:1/"};
    core.releaseRequestManager();
    core.setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>(std::move(options)));
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(runUntil([&] { return hasEvent("auto-login"); }));
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(count("/alternative/0/data.json.enc"), 0u);
    EXPECT_FALSE(ServerEndpoints::isApiConfigurationApplied());
}

TEST_F(BootstrapPlatformTest, RequestHelpersBuildTheirAddressesFromTheRecordOrTheUrl) {
    // A GET record with a body sends it as the query of the full address it names.
    const auto message = makeHttpMessage(platform.url("/api/v1/versions/zurered.wingl"), "a=1&b=2",
                                         "https://unused.test/", {});
    std::optional<BootstrapRequests::Answer> got;
    BootstrapRequests::onAnswer(BootstrapRequests::postJsonRequest(*message->withFormat("GET")),
                                [&](const BootstrapRequests::Answer& answer) { got = answer; });
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->status, 200);
    const auto versions = platform.requests("/api/v1/versions/zurered.wingl");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].query, "a=1&b=2");
    // The platform's cookies go with it, for the API host.
    EXPECT_NE(versions[0].header("Cookie").find("platform=140"), std::string::npos);

    // A JSON post to a full address.
    got.reset();
    const std::string body = R"({"events":[1]})";
    BootstrapRequests::onAnswer(
        BootstrapRequests::postJsonToUrl(std::vector<std::uint8_t>(body.begin(), body.end()),
                                         platform.url("/api/v1/events")),
        [&](const BootstrapRequests::Answer& answer) { got = answer; });
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    const auto events = platform.requests("/api/v1/events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].header("Content-Type"), "application/json");
    EXPECT_EQ(events[0].body, body);
}

TEST_F(BootstrapPlatformTest, AFailingLanguageListIsAskedForTenTimesInAll) {
    startup(R"({"faults":{"routes":"garbage"}})");
    translations->requestRoutes();
    ASSERT_TRUE(runWithClock([&] { return count("/api/lang/routes") == 10; }, 5000));
    runWithClock([] { return false; }, 60000, std::chrono::seconds(1));
    EXPECT_EQ(count("/api/lang/routes"), 10u);
    EXPECT_TRUE(translations->languageList().empty());
}

TEST_F(BootstrapPlatformTest, AppInitAnswersWithoutACountry) {
    std::vector<std::string> launches;
    auto handler =
        bus()->subscribe<EventAnalyticsFlush>([&](const VozAnalyticEvent& e) { launches.push_back(e.name); });
    // An empty body: the login is shown, and the launch is still reported.
    startup(R"({"faults":{"appinit":"empty"}})");
    test::LogCapture log;
    BootstrapRequests::requestAppInit();
    ASSERT_TRUE(runUntil([&] { return hasEvent("show-login") && launches.size() == 1; }));
    EXPECT_TRUE(log.hasError("requestAppInit wrong answer: , status: 200"));
    EXPECT_FALSE(hasEvent("auto-login"));
    EXPECT_EQ(launches[0], "app_launch");

    // An answer that is no JSON keeps the country unknown, and the automatic login follows.
    startup(R"({"faults":{"appinit":"garbage"}})");
    BootstrapRequests::requestAppInit();
    ASSERT_TRUE(runUntil([&] { return hasEvent("auto-login") && launches.size() == 2; }));
    EXPECT_EQ(CompanyInfo::current().countryId, -1);

    // A known country skips the request.
    CompanyInfo::setCountryId(5);
    const auto asked = count("/api/appinit");
    BootstrapRequests::requestAppInit();
    ASSERT_TRUE(runUntil([&] { return launches.size() == 3; }));
    EXPECT_EQ(count("/api/appinit"), asked);
    EXPECT_EQ(std::count(events.begin(), events.end(), "auto-login"), 2);
}

TEST_F(BootstrapPlatformTest, AppInitFailingFiveTimesShowsTheLoginAndCountsAgainFromZero) {
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(runUntil([&] { return hasEvent("auto-login"); }));
    CompanyInfo::setCountryId(-1);
    startup(R"({"faults":{"appinit":"error"}})");
    test::LogCapture log;
    BootstrapRequests::requestAppInit();
    ASSERT_TRUE(runWithClock([&] { return hasEvent("show-login"); }, 2000));
    EXPECT_EQ(count("/api/appinit"), 6u); // the first start-up's and five failing ones
    EXPECT_TRUE(log.hasError("requestAppInit: maximum request attempts reached"));
    EXPECT_EQ(BootstrapRequests::appInitFailures(), 0);
}

TEST_F(BootstrapPlatformTest, TheConfigurationIsAskedAgainWithGrowingDelaysAndThenGivenUp) {
    // No configuration, no internet and a proxy: asked again after 1, 2, 4, 8 and 16 seconds, then the
    // login is shown instead of asking for ever.
    setProxySetting("127.0.0.1:9");
    startup(R"({"faults":{"configuration":"garbage"}})");
    test::LogCapture log;
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(runWithClock([&] { return hasEvent("show-login"); }, 1000));
    setProxySetting("");
    std::size_t asks = 0;
    for (const std::string& line : log.lines())
        asks += line.find("requestApiConfiguration authorizeServURL") != std::string::npos;
    EXPECT_EQ(asks, 1u + BootstrapRequests::kConfigurationRetries);
    EXPECT_EQ(std::count(answered.begin(), answered.end(), false),
              BootstrapRequests::kConfigurationRetries + 1);
    EXPECT_TRUE(log.hasError("requestApiConfiguration: giving up after 6 attempts"));
}

TEST_F(BootstrapPlatformTest, ARefusedFeaturesIdentityIsRetriedOnceWithoutIt) {
    // The platform no longer knows the identity the cookie and the store carry.
    core::http::Cookie cookie("identity", "stale-identity");
    cookie.setDomain("127.0.0.1");
    cookie.path = "/";
    jar->setCookie(cookie);
    AppCoreCommon::localStorage()->setValue(services::FeaturesService::kIdentityKey, "stale-identity");
    requestFeatures();
    ASSERT_TRUE(runWithClock([&] { return hasEvent("features"); }, 1000));
    // Long enough for three more doubling delays.
    runWithClock([] { return false; }, 2000, std::chrono::milliseconds(1500));
    const auto asked = platform.requests("/api/v2/features");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].query, "category=platform-4&identity=stale-identity");
    EXPECT_EQ(asked[1].query, "category=platform-4");
}

TEST_F(BootstrapPlatformTest, NoSessionIdReachesTheLogOrTheCache) {
    // A signed-in client's session cookie goes with the start-up's requests to the API host.
    core::http::Cookie ssid("ssid", "secret-session-0123456789");
    ssid.setDomain("127.0.0.1");
    ssid.path = "/";
    jar->setCookie(ssid);
    translations->requestRoutes();
    BootstrapRequests::requestApiConfiguration();
    ASSERT_TRUE(
        runUntil([&] { return hasEvent("auto-login") && hasEvent("language") && hasEvent("features"); }));
    BootstrapRequests::updateApiConfiguration();
    BootstrapRequests::updateCompany(194);
    int companies = 0;
    auto handler = bus()->subscribe<EventCompanyInfoUpdated>([&] { ++companies; });
    ASSERT_TRUE(runUntil([&] { return companies == 1; }));
    EXPECT_EQ(writtenText().find("secret-session-0123456789"), std::string::npos);
}

TEST_F(BootstrapPlatformTest, ProductAnalyticsReachTheSinkInBatchesWithTheEnvironmentsKey) {
    ServerEndpoints::update([this](ServerEndpoints::Values& v) {
        v.amplitudeHost = host();
        v.amplitudeApiKeys = {{"INT", "int-key"}, {"PROD", "prod-key"}};
    });
    auto service = std::make_unique<services::AmplitudeService>();
    services::AmplitudeService* amplitude = service.get();
    registry().registerService(std::move(service));
    const auto sink = [this] {
        rapidjson::Document state;
        state.Parse(platform.control("GET", "/_demo/startup").c_str());
        std::vector<std::string> batches;
        for (const auto& batch : state["sinks"]["amplitude"].GetArray()) {
            std::string line = batch["api_key"].GetString();
            for (const auto& event : batch["events"].GetArray())
                line += std::string("|") + event["event_type"].GetString();
            batches.push_back(line);
        }
        return batches;
    };

    // Two events between two ticks leave in one request, in the order added; a flush sends at once.
    AmplitudeEvent(AmplitudeEvent::SignIn).send();
    AmplitudeEvent opened(AmplitudeEvent::DepositOpened);
    opened.eventProperties.set(AmplitudeEvent::propertyName(6),
                               json::JsonValue(AmplitudeEvent::depositSourceName(9)));
    opened.send();
    runUntil([&] { return amplitude->pendingCount() == 2; });
    advance(services::AmplitudeService::kIntervalMs);
    ASSERT_TRUE(runUntil([&] { return sink().size() == 1; }));
    EXPECT_EQ(sink()[0], "prod-key|Sign In|Deposit Opened");
    AmplitudeEvent(AmplitudeEvent::TraderoomOpened).send(true);
    ASSERT_TRUE(runUntil([&] { return sink().size() == 2; }));
    EXPECT_EQ(sink()[1], "prod-key|Traderoom Opened");
    advance(services::AmplitudeService::kIntervalMs);
    runUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(sink().size(), 2u);

    // The internal test host selects its own key; without a key the events wait.
    ServerEndpoints::update([](ServerEndpoints::Values& v) { v.internalTestHost = "127.0.0.1"; });
    EXPECT_EQ(services::AmplitudeService::environment(), "INT");
    ServerEndpoints::update([](ServerEndpoints::Values& v) { v.amplitudeApiKeys = {{"PROD", "prod-key"}}; });
    AmplitudeEvent(AmplitudeEvent::SignUp).send(true);
    EXPECT_EQ(amplitude->pendingCount(), 1u);
}

} // namespace
} // namespace F2
