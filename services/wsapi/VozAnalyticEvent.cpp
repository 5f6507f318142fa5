#include "services/wsapi/VozAnalyticEvent.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/core/AppInfo.h"
#include "engine/platform/Uuid.h"
#include "services/model/IBalancesService.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/WebsocketSession.h"

#include <fmt/format.h>
#include <mutex>

namespace F2 {

using json::JsonValue;

namespace {

bool hasTimeSync() {
    return vizevod::VozClock::isSynced();
}

struct Session {
    std::mutex mutex;
    std::string uuid;
};

Session& session() {
    static Session* instance = new Session(); // read by events made on any thread
    return *instance;
}

std::string createUuid() {
    const platform::Uuid uuid = platform::Uuid::createRandom();
    return uuid.isNil() ? std::string() : "{" + uuid.toString() + "}";
}

const std::string& userAgent() {
    static const std::string agent = buildUserAgent();
    return agent;
}

bool defaultChannelConnected() {
    auto* client = services::getService<services::IWSAPIService>();
    return client && client->isConnected("default");
}

struct Stamp {
    std::int64_t serverTime;
    std::int64_t clientTime;
};

Stamp stampNow(std::int64_t durationMs) {
    return {hasTimeSync() ? serverTimeMillisCount() - durationMs : 0, clientTimeMillis() - durationMs};
}

// The members both serialisations share, in their order.
struct CommonMembers {
    std::string category;
    std::string uuid;
    std::string activeSession;
    std::string connectionHash; // empty: not written
    std::int64_t syncTime = 0;  // 0: not written
};

CommonMembers commonMembers(const VozAnalyticEvent& event) {
    CommonMembers members;
    members.category = analyticCategoryName(event.kind);
    members.uuid = createUuid();
    members.activeSession =
        event.activeSessionUuid.empty() ? activeAnalyticsSession() : event.activeSessionUuid;
    if (websocketFrontReceived())
        members.connectionHash = websocketSessionId();
    if (event.serverTime != 0 && defaultChannelConnected())
        members.syncTime = event.serverTime;
    return members;
}

} // namespace

const std::map<AnalyticEventKind, std::string>& analyticCategoryNames() {
    static const std::map<AnalyticEventKind, std::string> names{
        {AnalyticEventKind::Unknown, "unknown"},
        {AnalyticEventKind::ButtonPressed, "button_pressed"},
        {AnalyticEventKind::HoverMouse, "hover_mouse"},
        {AnalyticEventKind::ScreenOpened, "screen_opened"},
        {AnalyticEventKind::Scrolling, "scrolling"},
        {AnalyticEventKind::ControlSwitched, "controll_switched"},
        {AnalyticEventKind::DropdownChanged, "dropdown_changed"},
        {AnalyticEventKind::PopupServed, "popup_served"},
        {AnalyticEventKind::TextChanged, "text_changed"},
        {AnalyticEventKind::Drag, "drag"},
        {AnalyticEventKind::FocusOn, "focus_on"},
        {AnalyticEventKind::System, "system"},
        {AnalyticEventKind::CustomEvent, "custom-event"},
    };
    return names;
}

const std::string& analyticCategoryName(AnalyticEventKind kind) {
    const auto& names = analyticCategoryNames();
    const auto found = names.find(kind);
    return found != names.end() ? found->second : names.at(AnalyticEventKind::Unknown);
}

VozAnalyticEvent::VozAnalyticEvent()
    : name("empty")
    , activeSessionUuid(activeAnalyticsSession()) {}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind)
    : VozAnalyticEvent(kind, std::string(), JsonValue(), 0) {}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name)
    : VozAnalyticEvent(kind, std::move(name), JsonValue(), 0) {}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value)
    : VozAnalyticEvent(kind, std::move(name), JsonValue(value), 0) {}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value,
                                   std::int64_t durationMs)
    : VozAnalyticEvent(kind, std::move(name), JsonValue(value), durationMs) {}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, JsonValue value,
                                   std::int64_t durationMs)
    : kind(kind)
    , name(std::move(name))
    , activeSessionUuid(activeAnalyticsSession())
    , value(std::move(value))
    , duration(durationMs) {
    const Stamp stamp = stampNow(durationMs);
    serverTime = stamp.serverTime;
    clientTime = stamp.clientTime;
}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, Params params)
    : VozAnalyticEvent(kind, std::move(name)) {
    this->params = std::move(params);
}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value, Params params)
    : VozAnalyticEvent(kind, std::move(name), value) {
    this->params = std::move(params);
}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, const Pairs& params)
    : VozAnalyticEvent(kind, std::move(name)) {
    addParams(params);
}

VozAnalyticEvent::VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value,
                                   const Pairs& params)
    : VozAnalyticEvent(kind, std::move(name), value) {
    addParams(params);
}

VozAnalyticEvent& VozAnalyticEvent::addStringParam(const std::string& key, std::string text) {
    params[key] = std::move(text);
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::addInt32Param(const std::string& key, std::int32_t number) {
    return addStringParam(key, std::to_string(number));
}

VozAnalyticEvent& VozAnalyticEvent::addIntParam(const std::string& key, std::int64_t number) {
    return addStringParam(key, std::to_string(number));
}

VozAnalyticEvent& VozAnalyticEvent::addCStringParam(const std::string& key, const char* text) {
    return addStringParam(key, text ? text : "");
}

VozAnalyticEvent& VozAnalyticEvent::addBoolParam(const std::string& key, bool flag) {
    return addStringParam(key, flag ? "1" : "0");
}

VozAnalyticEvent& VozAnalyticEvent::setChanged(bool changed) {
    return addBoolParam("changed", changed);
}

VozAnalyticEvent& VozAnalyticEvent::addParams(const Pairs& pairs) {
    for (const auto& [key, text] : pairs)
        params[key] = text;
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setAssetId(std::int32_t assetId) {
    addInt32Param("asset_id", assetId);
    return addBalanceType();
}

VozAnalyticEvent& VozAnalyticEvent::addBalanceType() {
    const auto* balances = services::getService<services::IBalancesService>();
    const std::shared_ptr<const BalanceRecord> balance = balances ? balances->currentBalance() : nullptr;
    return addInt32Param("balance_type", balance ? balance->type : 0);
}

VozAnalyticEvent& VozAnalyticEvent::setInstrumentType(VozOptionType type) {
    return addStringParam("instrument_type", optionTypeToString(type));
}

VozAnalyticEvent& VozAnalyticEvent::addTimestampParam(std::int64_t timeNs) {
    return addIntParam("timestamp", timeNs / 1000000000);
}

VozAnalyticEvent& VozAnalyticEvent::setDuration(std::int64_t durationMs) {
    duration = durationMs;
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setTechnicalLogs(bool technical) {
    technicalLogs = technical;
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setName(std::string text) {
    name = std::move(text);
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setBoolValue(bool flag) {
    value = JsonValue(flag ? 1 : 0);
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setIntValue(std::int32_t number) {
    value = JsonValue(number);
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setClientTime(std::int64_t ms) {
    clientTime = ms;
    return *this;
}

VozAnalyticEvent& VozAnalyticEvent::setServerTime(std::int64_t ms) {
    serverTime = ms;
    return *this;
}

bool VozAnalyticEvent::isEmpty() const {
    return kind == AnalyticEventKind::Unknown && name == "empty";
}

JsonValue VozAnalyticEvent::toJson(std::int64_t userId, std::int64_t groupId) const {
    const CommonMembers common = commonMembers(*this);
    JsonValue event = JsonValue::emptyObject();
    event.set("category", JsonValue(common.category));
    event.set("name", JsonValue(name));
    event.set("uuid", JsonValue(common.uuid));
    event.set("active_session_uuid", JsonValue(common.activeSession));
    if (!common.connectionHash.empty())
        event.set("connection_hash", JsonValue(common.connectionHash));
    if (!value.isNull())
        event.set("value", value);
    if (userId != 0)
        event.set("user_id", JsonValue(static_cast<long long>(userId)));
    if (groupId != 0)
        event.set("group_id", JsonValue(static_cast<long long>(groupId)));
    event.set("platform_id", JsonValue(platformId));
    event.set("app_version", JsonValue(applicationVersionText()));
    event.set("device_id", JsonValue(deviceIdForAnalytics(userId)));
    event.set("useragent", JsonValue(userAgent()));
    if (common.syncTime != 0)
        event.set("sync_time", JsonValue(static_cast<long long>(common.syncTime)));
    event.set("client_time", JsonValue(static_cast<long long>(clientTime)));
    if (duration)
        event.set("duration", JsonValue(static_cast<long long>(*duration)));
    if (technicalLogs)
        event.set("technical_logs", JsonValue(*technicalLogs));
    AnalyticEvent::writeProperties(rootProperties, event);
    if (!params.empty() || (properties && !properties->empty())) {
        JsonValue parameters = JsonValue::emptyObject();
        for (const auto& [key, text] : params)
            parameters.set(key, JsonValue(text));
        AnalyticEvent::writeProperties(properties, parameters);
        event.set("parameters", std::move(parameters));
    }
    return event;
}

JsonValue VozAnalyticEvent::toLogJson(std::int64_t userId, std::int64_t groupId) const {
    const CommonMembers common = commonMembers(*this);
    JsonValue event = JsonValue::emptyObject();
    event.set("message", JsonValue(name));
    const char* level = name.find("timeout") != std::string::npos ? "warning"
                        : name.find("error") != std::string::npos ? "error"
                                                                  : "info";
    event.set("level", JsonValue(level));
    event.set("release", JsonValue(applicationVersionText()));

    JsonValue extra = JsonValue::emptyObject();
    if (groupId != 0)
        extra.set("group_id", JsonValue(static_cast<long long>(groupId)));
    extra.set("category", JsonValue(common.category));
    extra.set("uuid", JsonValue(common.uuid));
    extra.set("active_session_uuid", JsonValue(common.activeSession));
    if (!common.connectionHash.empty())
        extra.set("connection_hash", JsonValue(common.connectionHash));
    if (!value.isNull())
        extra.set("value", value);
    extra.set("platform_id", JsonValue(platformId));
    extra.set("device_id", JsonValue(deviceIdForAnalytics(userId)));
    extra.set("useragent", JsonValue(userAgent()));
    if (common.syncTime != 0)
        extra.set("sync_time", JsonValue(static_cast<long long>(common.syncTime)));
    extra.set("client_time", JsonValue(static_cast<long long>(clientTime)));
    if (duration)
        extra.set("duration", JsonValue(static_cast<long long>(*duration)));
    AnalyticEvent::writeProperties(rootProperties, extra);
    const std::string* transaction = nullptr;
    for (const auto& [key, text] : params) {
        if (key == "name")
            transaction = &text;
        else
            extra.set(key, JsonValue(text));
    }
    AnalyticEvent::writeProperties(properties, extra);
    event.set("extra", std::move(extra));
    if (transaction)
        event.set("transaction", JsonValue(*transaction));
    return event;
}

void sendAnalyticEvent(const VozAnalyticEvent& event, bool flush, bool network) {
    auto* messages = services::getService<services::IMessageQueueService>();
    const std::shared_ptr<MVMessageQueueImpl> queue = messages ? messages->queue() : nullptr;
    if (!queue) {
        getLogger().error("No message bus for the analytics event {}", event.name);
        return;
    }
    if (flush)
        queue->postLater<EventAnalyticsFlush>(event);
    else if (network)
        queue->postLater<EventNetworkAnalytic>(event);
    else
        queue->postLater<EventAnalytics>(event);
}

std::chrono::milliseconds serverTimeMillis() {
    return std::chrono::milliseconds(serverTimeMillisCount());
}

std::int64_t serverTimeMillisCount() {
    return vizevod::toMilliseconds(vizevod::VozClock::now());
}

std::int64_t clientTimeMillis() {
    return vizevod::toMilliseconds(vizevod::VozClock::localNow());
}

std::string deviceIdForAnalytics(std::int64_t userId) {
    const std::string stored = storedDeviceId();
    if (!stored.empty())
        return stored;
    return fmt::format("{:016x}-{:016x}", static_cast<std::uint64_t>(userId), platformId);
}

std::string activeAnalyticsSession() {
    std::lock_guard lock(session().mutex);
    return session().uuid;
}

void startActiveAnalyticsSession() {
    {
        std::string uuid = createUuid();
        std::lock_guard lock(session().mutex);
        session().uuid = std::move(uuid);
    }
    sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "active_session_uuid_generated"));
}

} // namespace F2
