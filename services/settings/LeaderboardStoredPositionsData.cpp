#include "services/settings/LeaderboardStoredPositionsData.h"

#include "engine/json/ObjectInputContext.h"
#include "services/model/WireNameTable.h"

namespace F2 {

namespace {

constexpr const char* kPositionsKey = "positions_in_leaderboard";

template <typename E> void readKind(json::ObjectInputContext& context, const char* key, E& kind) {
    std::string name;
    if (!context.readOptionalAttribute(key, name) || context.value().get(key).isNull())
        return;
    const WireName* found = findWireName(WireNames<E>::table(), name);
    kind = found ? static_cast<E>(found->value) : E::All;
}

bool readPosition(LeaderboardStoredPosition& entry, const json::JsonValue& value, std::string& error) {
    json::ObjectInputContext context(value);
    context.readAttribute("country_id", entry.country_id);
    readKind(context, "type", entry.type);
    readKind(context, "instrument_type", entry.instrument_type);
    context.readAttribute("position", entry.position);
    context.readAttribute("acknowledgedHittingTop", entry.acknowledgedHittingTop);
    if (context.failed())
        error = context.error();
    return !context.failed();
}

template <typename E> bool writeKind(json::JsonValue& object, const char* key, E kind, std::string* error) {
    const WireName* name = findWireValue(WireNames<E>::table(), static_cast<std::int32_t>(kind));
    if (!name) {
        if (error)
            *error = std::string("Failed to write attribute: ") + key;
        return false;
    }
    object.set(key, std::string(name->text));
    return true;
}

} // namespace

bool LeaderboardStoredPositionsData::readJson(LeaderboardStoredPositionsData& record,
                                              const json::JsonValue& value, std::int32_t,
                                              std::string* error) {
    std::string failure;
    const json::JsonValue& list = value.get(kPositionsKey);
    if (!value.isObject())
        failure = json::kObjectExpected;
    else if (!value.contains(kPositionsKey))
        failure = std::string(json::kMissingMandatoryAttribute) + kPositionsKey;
    else if (list.isNull())
        failure = std::string(json::kAttributeNotNullable) + kPositionsKey;
    else if (!list.isArray())
        failure = std::string(json::kIncompatibleAttributeType) + kPositionsKey;
    else {
        record.positions_in_leaderboard.clear();
        for (const json::JsonValue& element : list.asArray()) {
            LeaderboardStoredPosition entry;
            if (!readPosition(entry, element, failure))
                break;
            record.positions_in_leaderboard.push_back(entry);
        }
    }
    if (!failure.empty() && error)
        *error = failure;
    return failure.empty();
}

bool LeaderboardStoredPositionsData::toJson(const LeaderboardStoredPositionsData& record,
                                            json::JsonValue& out, std::string* error) {
    json::JsonValue list = json::JsonValue::emptyArray();
    bool written = true;
    for (const LeaderboardStoredPosition& entry : record.positions_in_leaderboard) {
        json::JsonValue object(json::JsonValue::Object);
        object.set("country_id", entry.country_id);
        if (!writeKind(object, "type", entry.type, error) ||
            !writeKind(object, "instrument_type", entry.instrument_type, error)) {
            written = false;
            break;
        }
        object.set("position", entry.position);
        object.set("acknowledgedHittingTop", entry.acknowledgedHittingTop);
        list.append(std::move(object));
    }
    out = json::JsonValue(json::JsonValue::Object);
    out.set(kPositionsKey, std::move(list));
    return written;
}

} // namespace F2
