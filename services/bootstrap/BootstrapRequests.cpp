#include "services/bootstrap/BootstrapRequests.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/AppInfo.h"
#include "engine/core/LocalStorage.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/net/http/Cookie.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/IResponse.h"
#include "engine/net/http/Request.h"
#include "engine/net/http/Uri.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/Timer.h"
#include "services/bootstrap/AlternativeApi.h"
#include "services/bootstrap/BootstrapEvents.h"
#include "services/bootstrap/CompanyInfo.h"
#include "services/bootstrap/ITranslationsService.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <algorithm>
#include <mutex>
#include <sstream>

namespace F2 {

using core::http::IResponse;
using core::http::Request;
using core::http::Uri;

namespace {

constexpr std::int64_t kStartupTimeoutMs = 7000;

// Main thread only: the answers' handlers run there.
struct State {
    std::int32_t appInitFailures = 0;
    std::int32_t configurationRetries = 0;
};

State& state() {
    static State s;
    return s;
}

core::http::IRequestManager* requestManager() {
    core::http::IRequestManager* http = AppContext::requestManager();
    if (!http)
        getLogger().error("There is no request manager here!");
    return http;
}

template <typename Event, typename... Args> void postEvent(Args&&... fields) {
    if (MVMessageQueueImpl* bus = AppContext::messageQueue())
        bus->postLater<Event>(std::forward<Args>(fields)...);
}

std::string configurationUrl(bool* integration) {
    const ServerEndpoints::Values v = ServerEndpoints::values();
    const bool onIntegration =
        !v.integrationHost.empty() && v.authorizeHost.find(v.integrationHost) != std::string::npos;
    if (integration)
        *integration = onIntegration;
    return ServerEndpoints::apiScheme() + "//" + (onIntegration ? v.integrationHost : v.authorizeHost) +
           "/api/configuration";
}

std::string apiUrl(const std::string& path) {
    return ServerEndpoints::apiBaseUrl() + "/" + path;
}

void setDatacenterCookie() {
    const std::string datacenter = ServerEndpoints::values().datacenterIdOverride;
    core::http::IRequestManager* http = AppContext::requestManager();
    if (datacenter.empty() || !http)
        return;
    core::http::Cookie cookie("datacenter_id", datacenter);
    cookie.setDomain(BootstrapRequests::cookieDomain(Uri(ServerEndpoints::apiBaseUrl() + "/").host()));
    cookie.path = "/";
    cookie.secure = true;
    http->cookieJar().setCookie(cookie);
}

// The configuration could not be had: asked again with a doubling delay, a bounded number of times.
void retryConfiguration() {
    postEvent<EventApiConfigurationAnswered>(false);
    const std::int32_t attempt = ++state().configurationRetries;
    if (attempt > BootstrapRequests::kConfigurationRetries) {
        getLogger().error("requestApiConfiguration: giving up after {} attempts", attempt);
        state().configurationRetries = 0;
        postEvent<EventShowLogin>();
        return;
    }
    const std::int64_t delay = std::min<std::int64_t>(std::int64_t{1000} << (attempt - 1),
                                                      BootstrapRequests::kConfigurationRetryMaxMs);
    Timer::singleShot(delay, [] { BootstrapRequests::requestApiConfiguration(); });
}

void onConnectivity(bool reachable) {
    if (reachable)
        AlternativeApi::requestAlternativeApi(0);
    else if (proxySetting().empty())
        BootstrapRequests::requestAppInit();
    else
        retryConfiguration();
}

void onApiConfigurationResponse(const BootstrapRequests::Answer& answer, bool integration) {
    const bool applied = ServerEndpoints::applyApiConfiguration(answer.body);
    ServerEndpoints::setConfigurationApplied(applied);
    if (applied) {
        BootstrapRequests::configurationArrived();
        return;
    }
    if (integration) {
        BootstrapRequests::requestAppInit();
        return;
    }
    getLogger().error("requestApiConfiguration wrong answer {}. Status: {}", answer.errorText, answer.status);
    if (core::http::IRequestManager* http = requestManager()) {
        http->checkConnectivity([](bool reachable) {
            BootstrapRequests::onMainThread([reachable] { onConnectivity(reachable); });
        });
    }
}

void applyAppInitAnswer(const std::string& text) {
    if (!text.empty()) {
        const json::JsonValue answer = json::parseString(text);
        const json::JsonValue& country = answer.get("country");
        if (country.isNumber())
            CompanyInfo::setCountryId(country.asInt64());
    }
    if (auto* translations = services::getService<services::ITranslationsService>())
        translations->requestRouteTranslations(currentLanguage());
    postEvent<EventAutoLogin>();
}

void onAppInitFailed(const BootstrapRequests::Answer& answer) {
    getLogger().error("requestAppInit error: {}. {}", answer.status, answer.errorText);
    const std::int32_t failures = state().appInitFailures++;
    if (failures < BootstrapRequests::kAppInitRetries) {
        Timer::singleShot(2000, [] { BootstrapRequests::requestAppInit(); });
        return;
    }
    state().appInitFailures = 0;
    if (!ServerEndpoints::isApiConfigurationApplied()) {
        retryConfiguration();
        return;
    }
    getLogger().error("requestAppInit: maximum request attempts reached");
    postEvent<EventShowLogin>();
}

bool isAddressLiteral(const std::string& host) {
    return host.find(':') != std::string::npos ||
           std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

std::string trimHostLabel(const std::string& host) {
    std::vector<std::string> labels;
    std::stringstream stream(host);
    for (std::string label; std::getline(stream, label, '.');)
        labels.push_back(label);
    if (labels.size() > 2 && labels[0] != "int" && labels[0] != "trade" && labels[0].rfind("build", 0) != 0)
        labels.erase(labels.begin());
    std::string joined;
    for (const std::string& label : labels)
        joined += (joined.empty() ? "" : ".") + label;
    return joined;
}

Request startupRequest(const std::string& url, std::int64_t timeoutMs) {
    BootstrapRequests::platformVersionInfo(url);
    const Uri uri(url);
    Request request{uri};
    request.timeoutMs = timeoutMs;
    request.setNoCookies(BootstrapRequests::isForeignHost(uri));
    request.setMaxRedirects(0);
    return request;
}

} // namespace

void BootstrapRequests::onMainThread(std::function<void()> task) {
    if (MVMessageQueueImpl* bus = AppContext::messageQueue())
        bus->pushTask(std::move(task));
    else
        task();
}

void BootstrapRequests::onAnswer(const std::shared_ptr<IResponse>& response,
                                 std::function<void(const Answer&)> handler) {
    if (!response)
        return;
    response->onFinished([keep = response, handler = std::move(handler)](IResponse& finished) {
        const std::vector<std::uint8_t> bytes = finished.readAllBytes();
        Answer answer{static_cast<std::int32_t>(finished.error()), finished.statusCode(),
                      finished.errorText(), std::string(bytes.begin(), bytes.end())};
        onMainThread([handler, answer = std::move(answer)] { handler(answer); });
    });
}

void BootstrapRequests::get(const std::string& url, std::int64_t timeoutMs,
                            std::function<void(const Answer&)> handler) {
    core::http::IRequestManager* http = requestManager();
    if (!http)
        return;
    onAnswer(http->get(startupRequest(url, timeoutMs)), std::move(handler));
}

void BootstrapRequests::requestApiConfiguration() {
    bool integration = false;
    const std::string url = configurationUrl(&integration);
    getLogger().trace("requestApiConfiguration authorizeServURL: {}", url);
    get(url, kStartupTimeoutMs,
        [integration](const Answer& answer) { onApiConfigurationResponse(answer, integration); });
}

void BootstrapRequests::updateApiConfiguration() {
    get(configurationUrl(nullptr), kStartupTimeoutMs, [](const Answer& answer) {
        if (!ServerEndpoints::applyApiConfiguration(answer.body))
            getLogger().error("updateApiConfiguration wrong answer {}. Status: {}", answer.errorText,
                              answer.status);
    });
}

void BootstrapRequests::configurationArrived() {
    state().configurationRetries = 0;
    postEvent<EventApiConfigurationAnswered>(true);
    setDatacenterCookie();
    requestAppInit();
}

void BootstrapRequests::requestAppInit() {
    if (CompanyInfo::current().countryId >= 0) {
        applyAppInitAnswer({});
        onMainThread([] { sendAppLaunchEvent(); });
        return;
    }
    get(apiUrl("api/appinit"), kStartupTimeoutMs, [](const Answer& answer) {
        if (answer.error != IResponse::NoError) {
            onAppInitFailed(answer);
            return;
        }
        if (!answer.body.empty()) {
            applyAppInitAnswer(answer.body);
        } else {
            getLogger().error("requestAppInit wrong answer: {}, status: {}", answer.errorText, answer.status);
            postEvent<EventShowLogin>();
        }
        sendAppLaunchEvent();
    });
}

void BootstrapRequests::updateCompany(std::int64_t countryId) {
    get(apiUrl("api/v1/get/company?country_id=" + std::to_string(countryId)), kStartupTimeoutMs,
        [countryId](const Answer& answer) {
            if (answer.error != IResponse::NoError) {
                getLogger().error("updateCompany error: {}. {}", answer.status, answer.errorText);
                return;
            }
            if (CompanyInfo::applyCompanyAnswer(answer.body, countryId))
                postEvent<EventCompanyInfoUpdated>();
        });
}

void BootstrapRequests::sendAppLaunchEvent() {
    const LocalStorage* storage = AppCoreCommon::localStorage();
    VozAnalyticEvent event(AnalyticEventKind::System, "app_launch",
                           storage && storage->isFirstLaunch() ? 1.0 : 0.0, AppCoreCommon::elapsedMs());
    AnalyticEvent::addProperty<std::string>(event.properties, "os_version",
                                            platform::SystemInfo::osVersionName());
    AnalyticEvent::addProperty<std::string>(event.properties, "device_name",
                                            platform::SystemInfo::deviceKind());
    AnalyticEvent::addProperty<std::string>(event.properties, "app_version", applicationVersionText());
    sendAnalyticEvent(event, true);
}

bool BootstrapRequests::isForeignHost(const Uri& uri) {
    const std::string host = uri.host();
    return host != Uri(ServerEndpoints::apiBaseUrl() + "/").host() &&
           host != Uri(ServerEndpoints::authUrl()).host();
}

std::string BootstrapRequests::cookieDomain(const std::string& host) {
    if (isAddressLiteral(host))
        return host;
    return "." + trimHostLabel(trimHostLabel(host));
}

void BootstrapRequests::platformVersionInfo(const std::string& url) {
    core::http::IRequestManager* http = AppContext::requestManager();
    const std::string host = Uri(url).host();
    if (!http || host.empty())
        return;
    std::string locale = platform::SystemInfo::localeName();
    std::replace(locale.begin(), locale.end(), '-', '_');
    const std::pair<const char*, std::string> cookies[] = {
        {"platform", std::to_string(platformId)},
        {"platform_version", applicationVersionText()},
        {"device_locale", locale},
    };
    for (const auto& [name, value] : cookies) {
        core::http::Cookie cookie(name, value);
        cookie.setDomain(cookieDomain(host));
        cookie.path = "/";
        cookie.secure = true;
        http->cookieJar().setCookie(cookie);
    }
}

std::shared_ptr<IResponse> BootstrapRequests::postJsonRequest(const MVMessageData& message) {
    std::string url;
    if (message.name.find("http") != std::string::npos)
        url = message.name;
    else if (message.destination.find("http") != std::string::npos)
        url = message.destination + message.name;
    else
        url = apiUrl(message.name);
    Uri uri(url);
    if (message.format != "POST" && !message.data.empty())
        uri = Uri(url + "?" + message.data);
    platformVersionInfo(url);
    Request request{uri};
    request.setMaxRedirects(10);
    request.timeoutMs = kStartupTimeoutMs;
    request.setNoCookies(isForeignHost(uri));
    core::http::IRequestManager* http = requestManager();
    if (!http)
        return nullptr;
    if (message.format == "POST")
        return http->post(request, std::vector<std::uint8_t>(message.data.begin(), message.data.end()));
    return http->get(request);
}

std::shared_ptr<IResponse> BootstrapRequests::postJsonToUrl(const std::vector<std::uint8_t>& body,
                                                            const std::string& url) {
    platformVersionInfo(url);
    const Uri uri(url);
    Request request{uri};
    request.setHeader("Content-Type", "application/json");
    request.setNoCookies(isForeignHost(uri));
    request.setMaxRedirects(10);
    request.timeoutMs = kStartupTimeoutMs;
    core::http::IRequestManager* http = requestManager();
    return http ? http->post(request, body) : nullptr;
}

void BootstrapRequests::reset() {
    state().appInitFailures = 0;
    state().configurationRetries = 0;
}

std::int32_t BootstrapRequests::appInitFailures() {
    return state().appInitFailures;
}

} // namespace F2
