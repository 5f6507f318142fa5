#include "services/cache/VozModelCacheInstruments.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonText.h"
#include "services/cache/ActivesJson.h"
#include "services/cache/MarkupRisksItemData.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/VozExposureData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozUserData.h"
#include "services/commands/MVMessageData.h"
#include "services/model/Fnv1a.h"

#include <algorithm>

namespace F2 {

namespace {

// The low 32 bits of an integer member, 0 when it is missing or no integer.
std::int32_t integerMember(const json::JsonValue& object, const char* key) {
    return actives::integerMember(object, key).value_or(0);
}

double doubleMember(const json::JsonValue& object, const char* key) {
    const json::JsonValue& value = object.get(key);
    return value.isNumber() ? value.asDouble() : 0.0;
}

// The parsed body, or null (logged) when it does not parse.
json::JsonValue parseBody(const MVMessageData& message) {
    bool ok = false;
    std::string error;
    json::JsonValue value = json::parseString(message.data, &ok, &error);
    if (!ok || !value.isObject()) {
        getLogger().error("{}: not a JSON object, ignored", message.name);
        return json::JsonValue();
    }
    return value;
}

// The push's instrument type; unknown (logged) when "instrument_type" names no type.
VozOptionType instrumentType(const MVMessageData& message, const json::JsonValue& body) {
    const json::JsonValue& name = body.get("instrument_type");
    const VozOptionType type =
        name.isString() ? optionTypeFromString(name.asString()) : VozOptionType::Unknown;
    if (type == VozOptionType::Unknown)
        getLogger().error("{}: no known instrument_type, ignored", message.name);
    return type;
}

bool hasActiveId(const MVMessageData& message, const json::JsonValue& element) {
    if (element.isObject() && element.get("active_id").isInteger())
        return true;
    getLogger().error("{}: an entry without an integer active_id, passed over", message.name);
    return false;
}

} // namespace

std::size_t VozModelCacheInstruments::KeyHash::operator()(const Key& key) const noexcept {
    return fnv1a(static_cast<std::int32_t>(key.type)) ^ fnv1a(key.activeId);
}

VozModelCacheInstruments::VozModelCacheInstruments(VozModelCache& cache)
    : VozModelCacheBase("VozModelCacheInstruments", cache.messageQueue, cache.modelMutex, &cache) {
    bindData("SOCKET position-withdraw", [this](const MVMessageData& m) { onPositionWithdraw(m); });
    bindData("SOCKET available-leverages", [this](const MVMessageData& m) { onAvailableLeverages(m); });
    bindData("SOCKET available-leverages-changed",
             [this](const MVMessageData& m) { onAvailableLeverages(m); });
    bindData("SOCKET spread-markups", [this](const MVMessageData& m) { onSpreadMarkups(m); });
    bindData("SOCKET spread-markup-changed", [this](const MVMessageData& m) { onSpreadMarkupChanged(m); });
    bindData("SOCKET execution-history", [](const MVMessageData&) {});
    bindData("SOCKET active-exposure", [this](const MVMessageData& m) { onActiveExposure(m); });
}

VozModelCacheInstruments::~VozModelCacheInstruments() = default;

void VozModelCacheInstruments::onAvailableLeverages(const MVMessageData& message) {
    const json::JsonValue body = parseBody(message);
    const json::JsonValue& list = body.get("leverages");
    if (!list.isArray())
        return;
    const VozOptionType type = instrumentType(message, body);
    if (type == VozOptionType::Unknown)
        return;
    const bool regulated = !owner->userData || owner->userData->isRegulatedUser;
    const char* listName = regulated ? "regulated" : "unregulated";
    const char* defaultName = regulated ? "regulated_default" : "unregulated_default";
    for (const json::JsonValue& element : list.asArray()) {
        if (!hasActiveId(message, element))
            continue;
        const std::int32_t activeId = integerMember(element, "active_id");
        auto data = std::make_shared<VozLeveragesData>();
        for (const json::JsonValue& leverage : element.get(listName).isArray()
                                                   ? element.get(listName).asArray()
                                                   : json::JsonValue::emptyElements()) {
            if (leverage.isInteger())
                data->leverages.push_back(static_cast<std::int32_t>(leverage.asInt64()));
        }
        data->defaultLeverage = integerMember(element, defaultName);
        if (data->leverages.size() == 1)
            data->defaultLeverage = data->leverages.front();
        else
            std::sort(data->leverages.begin(), data->leverages.end());
        leverages[Key{type, activeId}] = std::move(data);
        queue<EventLeverageUpdated>(activeId, type);
    }
}

void VozModelCacheInstruments::onSpreadMarkups(const MVMessageData& message) {
    const json::JsonValue body = parseBody(message);
    const json::JsonValue& items = body.get("items");
    if (!items.isArray() || items.size() == 0 || !owner->userData)
        return;
    const VozOptionType type = instrumentType(message, body);
    if (type == VozOptionType::Unknown)
        return;
    const json::JsonValue& first = items.at(0);
    if (!first.isObject() || integerMember(first, "user_group_id") != owner->userData->groupId)
        return;
    const json::JsonValue& actives = first.get("actives");
    for (const json::JsonValue& active :
         actives.isArray() ? actives.asArray() : json::JsonValue::emptyElements()) {
        if (hasActiveId(message, active))
            applyMarkups(active.get("markups"), integerMember(active, "active_id"), type);
    }
}

void VozModelCacheInstruments::onSpreadMarkupChanged(const MVMessageData& message) {
    const json::JsonValue body = parseBody(message);
    if (!body.isObject() || !owner->userData ||
        integerMember(body, "user_group_id") != owner->userData->groupId)
        return;
    const VozOptionType type = instrumentType(message, body);
    if (type == VozOptionType::Unknown || !hasActiveId(message, body))
        return;
    const std::int32_t activeId = integerMember(body, "active_id");
    applyMarkups(body.get("markups"), activeId, type);
    queue<EventMarkupChange>(activeId);
}

void VozModelCacheInstruments::applyMarkups(const json::JsonValue& list, std::int32_t activeId,
                                            VozOptionType type) {
    if (list.isArray()) {
        std::shared_ptr<MarkupList>& entry = markups[Key{type, activeId}];
        if (!entry)
            entry = std::make_shared<MarkupList>();
        entry->clear();
        for (const json::JsonValue& element : list.asArray()) {
            if (element.isObject())
                entry->push_back(MarkupRisksItemData{integerMember(element, "from"),
                                                     integerMember(element, "to"),
                                                     doubleMember(element, "value")});
        }
    }
    queue<EventMarkupUpdated>(activeId, type);
}

void VozModelCacheInstruments::onActiveExposure(const MVMessageData& message) {
    if (message.responseCode != 2000)
        return;
    const json::JsonValue body = parseBody(message);
    if (!body.isObject())
        return;
    auto exposure = std::make_shared<VozExposureData>();
    if (body.contains("put") && body.contains("call")) {
        exposure->put = doubleMember(body, "put");
        exposure->call = doubleMember(body, "call");
    }
    if (body.contains("buy") && body.contains("sell")) {
        exposure->put = doubleMember(body, "sell");
        exposure->call = doubleMember(body, "buy");
    }
    queue<EventActiveExposure>(std::shared_ptr<const VozExposureData>(std::move(exposure)));
}

void VozModelCacheInstruments::onPositionWithdraw(const MVMessageData& message) {
    const json::JsonValue body = parseBody(message);
    if (!body.isObject())
        return;
    const json::JsonValue& id = body.get("id");
    const bool unsignedId = id.isUInt64() || (id.isInteger() && id.asInt64() >= 0);
    queue<EventOrderWithdrawCreated>(unsignedId ? id.asUInt64() : std::uint64_t{0});
}

} // namespace F2
