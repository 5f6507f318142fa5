#include "services/bootstrap/AmplitudeService.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/VozClock.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/AppInfo.h"
#include "engine/json/JsonText.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/IResponse.h"
#include "engine/net/http/Request.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/Timer.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/cache/ProfileValues.h"
#include "services/cache/VozUserData.h"
#include "services/query/VozModelQueryX.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"

namespace F2::services {

AmplitudeService::AmplitudeService() = default;

AmplitudeService::~AmplitudeService() {
    stop();
}

const std::vector<ContractId>& AmplitudeService::contracts() const {
    static const std::vector<ContractId> list{contractId<IAmplitudeService>()};
    return list;
}

void* AmplitudeService::query(ContractId contract) {
    return contract == contractId<IAmplitudeService>() ? static_cast<IAmplitudeService*>(this) : nullptr;
}

std::string AmplitudeService::platformName() const {
    switch (buildPlatformKind) {
    case 0:
        return "LinuxGL";
    case 1:
        return "WinGL";
    case 2:
        return "MacGL";
    case 3:
    case 4:
    case 6:
        return "MobileDesktop";
    case 5:
        return "WebGL";
    default:
        return "UnknownGL";
    }
}

std::string AmplitudeService::osName() const {
    const int a = buildPlatformKind;
    const int b = buildOsKind;
    if (a == 0 || b == 0)
        return "Linux";
    if (a == 2 || b == 2)
        return "MacOS";
    if (a == 1 || b == 1)
        return "Windows";
    if (a == 3 || b == 3)
        return "iOS";
    if (a == 4 || b == 4)
        return "Android";
    return "Other";
}

bool AmplitudeService::start(ServiceRegistry& registry) {
    if (!m_timer) {
        m_timer = std::make_unique<Timer>([this] { sendPending(); }, kIntervalMs, true);
        m_timer->start();
    }
    auto* messages = registry.get<IMessageQueueService>();
    const auto bus = messages ? messages->queue() : nullptr;
    if (bus) {
        m_handlers.push_back(
            bus->subscribe<EventAmplitudeAnalytics>([this](const AmplitudeEvent& e) { addEvent(e); }));
        m_handlers.push_back(bus->subscribe<CommandAmplitudeAnalyticsFlush>([this](const AmplitudeEvent& e) {
            addEvent(e);
            sendPending();
        }));
        m_handlers.push_back(bus->subscribe<CommandBeforeLogout>([this] { sendPending(); }));
    }
    return true;
}

void AmplitudeService::stop() {
    m_timer.reset();
    m_handlers.clear();
}

void AmplitudeService::addEvent(const AmplitudeEvent& event) {
    json::JsonValue built = buildEventJson(event);
    std::lock_guard lock(m_mutex);
    if (m_pending.size() >= kMaxPending)
        m_pending.erase(m_pending.begin());
    m_pending.push_back(std::move(built));
}

std::size_t AmplitudeService::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

json::JsonValue AmplitudeService::buildEventJson(const AmplitudeEvent& event) {
    json::JsonValue out = json::JsonValue::emptyObject();
    out.set("event_type", json::JsonValue(AmplitudeEvent::typeName(event.type)));
    out.set("event_properties", event.eventProperties);
    out.set("user_properties", event.userProperties);
    out.set("device_id", json::JsonValue(storedDeviceId()));
    out.set("app_version", json::JsonValue(applicationVersionText()));
    out.set("platform", json::JsonValue("GL"));
    out.set("os_name", json::JsonValue("windows"));
    out.set("os_version", json::JsonValue(platform::SystemInfo::osVersionName()));
    out.set("device_manufacturer", json::JsonValue(""));
    out.set("language", json::JsonValue(currentLanguage()));
    out.set("session_id", json::JsonValue(clientTimeMillis() - AppCoreCommon::elapsedMs()));
    out.set("country", json::JsonValue(userFlagCode()));
    out.set("plan", json::JsonValue{{"source", "GL"}});
    out.set("time",
            json::JsonValue(vizevod::VozClock::isSynced() ? serverTimeMillisCount() : clientTimeMillis()));
    if (const auto query = modelQuery()) {
        if (const auto user = query->configurationUnchecked())
            out.set("user_id", json::JsonValue(user->id));
    }
    return out;
}

std::string AmplitudeService::environment() {
    const std::string test = ServerEndpoints::values().internalTestHost;
    return !test.empty() && ServerEndpoints::apiHost().find(test) != std::string::npos ? "INT" : "PROD";
}

void AmplitudeService::sendPending() {
    if (pendingCount() == 0)
        return;
    const ServerEndpoints::Values endpoints = ServerEndpoints::values();
    const std::string wanted = environment();
    std::string key;
    for (const auto& [name, value] : endpoints.amplitudeApiKeys) {
        if (name == wanted)
            key = value;
    }
    core::http::IRequestManager* http = AppContext::requestManager();
    if (key.empty() || !http)
        return;
    core::http::Request request{
        core::http::Uri(ServerEndpoints::apiScheme() + "//" + endpoints.amplitudeHost + "/2/httpapi")};
    request.setHeader("Content-Type", "application/json");
    request.setNoCookies(true);
    request.setMaxRedirects(10);
    request.timeoutMs = 10000;
    json::JsonValue events = json::JsonValue::emptyArray();
    {
        std::lock_guard lock(m_mutex);
        for (json::JsonValue& event : m_pending)
            events.append(std::move(event));
        m_pending.clear();
    }
    json::JsonValue body = json::JsonValue::emptyObject();
    body.set("api_key", json::JsonValue(key));
    body.set("events", std::move(events));
    const json::ByteArray bytes = json::serialize(body, false);
    const auto response = http->post(request, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!response)
        return;
    response->onFinished([keep = response](core::http::IResponse& finished) {
        if (finished.error() != core::http::IResponse::NoError)
            getLogger().error("Failed to send Amplitude analytics: {}. {}", finished.statusCode(),
                              finished.errorText());
    });
}

} // namespace F2::services
