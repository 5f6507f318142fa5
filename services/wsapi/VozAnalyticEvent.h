#pragma once

#include "engine/base/MVMessage.h"
#include "engine/json/JsonValue.h"
#include "services/model/VozOptionType.h"
#include "services/wsapi/AnalyticProperty.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

// What an analytics event reports; each kind has its "category" text.
enum class AnalyticEventKind : std::int32_t {
    Unknown = 0,
    ButtonPressed = 1,
    HoverMouse = 2,
    ScreenOpened = 3,
    Scrolling = 4,
    ControlSwitched = 5,
    DropdownChanged = 6,
    PopupServed = 7,
    TextChanged = 8,
    Drag = 9,
    FocusOn = 10,
    System = 11,
    CustomEvent = 12,
};

const std::map<AnalyticEventKind, std::string>& analyticCategoryNames();
const std::string& analyticCategoryName(AnalyticEventKind kind);

// One report to the platform's analytics: a plain value, copied when it is sent. The typed property lists
// are shared between copies. Every constructor but the default one stamps the event with the server and
// the local time minus its duration, so that a measured interval is dated at its start.
class VozAnalyticEvent {
public:
    using Params = std::map<std::string, std::string>;
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // The empty event (kind 0, name "empty"), which the analytics service ignores.
    VozAnalyticEvent();
    explicit VozAnalyticEvent(AnalyticEventKind kind);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value, std::int64_t durationMs);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, json::JsonValue value,
                     std::int64_t durationMs);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, Params params);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value, Params params);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, const Pairs& params);
    VozAnalyticEvent(AnalyticEventKind kind, std::string name, double value, const Pairs& params);

    // Each stores a text parameter, replacing one of the same name.
    VozAnalyticEvent& addStringParam(const std::string& name, std::string text);
    VozAnalyticEvent& addInt32Param(const std::string& name, std::int32_t value);
    VozAnalyticEvent& addIntParam(const std::string& name, std::int64_t value);
    VozAnalyticEvent& addCStringParam(const std::string& name, const char* text);
    // "1" or "0".
    VozAnalyticEvent& addBoolParam(const std::string& name, bool value);
    VozAnalyticEvent& setChanged(bool changed);
    VozAnalyticEvent& addParams(const Pairs& params);
    // "asset_id", then "balance_type" of the current balance.
    VozAnalyticEvent& setAssetId(std::int32_t assetId);
    // The current balance's type, "0" without one.
    VozAnalyticEvent& addBalanceType();
    // The table name of the type; empty for a type without one.
    VozAnalyticEvent& setInstrumentType(VozOptionType type);
    // Whole seconds of a clock time point given in nanoseconds.
    VozAnalyticEvent& addTimestampParam(std::int64_t timeNs);

    VozAnalyticEvent& setDuration(std::int64_t durationMs);
    VozAnalyticEvent& setTechnicalLogs(bool technical);
    VozAnalyticEvent& setName(std::string name);
    // The JSON integer 1 or 0.
    VozAnalyticEvent& setBoolValue(bool value);
    VozAnalyticEvent& setIntValue(std::int32_t value);
    VozAnalyticEvent& setClientTime(std::int64_t ms);
    VozAnalyticEvent& setServerTime(std::int64_t ms);

    bool isEmpty() const;
    // The event as the analytics service sends it.
    json::JsonValue toJson(std::int64_t userId, std::int64_t groupId) const;
    // The event in the shape of the error reporter, for events marked as technical logs.
    json::JsonValue toLogJson(std::int64_t userId, std::int64_t groupId) const;

    AnalyticEventKind kind = AnalyticEventKind::Unknown;
    std::string name;
    std::int64_t serverTime = 0; // ms; 0 before the clock had a time sample
    std::int64_t clientTime = 0; // ms
    std::string activeSessionUuid;
    json::JsonValue value;
    std::optional<std::int64_t> duration;
    std::optional<bool> technicalLogs;
    Params params;
    AnalyticEvent::PropertyListPtr properties;
    AnalyticEvent::PropertyListPtr rootProperties;
};

// Posted on the main thread with a copy of the event.
ZR_MESSAGE(EventAnalytics, VozAnalyticEvent);
// The sender asked for the pending batch to go at once.
ZR_MESSAGE(EventAnalyticsFlush, VozAnalyticEvent);
// Timing and network events, which the analytics service keeps apart.
ZR_MESSAGE(EventNetworkAnalytic, VozAnalyticEvent);

// Copies the event onto the bus's task queue, whence it is posted on the main thread as
// EventAnalyticsFlush (flush), else EventNetworkAnalytic (network), else EventAnalytics. Any thread.
void sendAnalyticEvent(const VozAnalyticEvent& event, bool flush = false, bool network = false);

// Server-synchronised and local time in milliseconds.
std::chrono::milliseconds serverTimeMillis();
std::int64_t serverTimeMillisCount();
std::int64_t clientTimeMillis();
// The installation's device id, or, when there is none, the user id and the platform id in
// zero-padded lower-case hexadecimal joined by "-".
std::string deviceIdForAnalytics(std::int64_t userId);

// The analytics session every event carries; empty until the first session starts.
std::string activeAnalyticsSession();
// Makes a new session id and reports it with the event "active_session_uuid_generated".
void startActiveAnalyticsSession();

} // namespace F2
