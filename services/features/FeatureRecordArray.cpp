#include "services/features/FeatureRecordArray.h"

#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"

namespace F2 {

using json::JsonValue;

std::string writeFeatureArray(const std::vector<std::shared_ptr<const VozFeatureData>>& records,
                              bool withVersion) {
    JsonValue array = JsonValue::emptyArray();
    for (const auto& record : records) {
        JsonValue object = JsonValue::emptyObject();
        object.set("name", JsonValue(record->name));
        object.set("isEnabled", JsonValue(record->isEnabled));
        object.set("status", JsonValue(record->status));
        object.set("params", JsonValue(record->params));
        if (withVersion)
            object.set("version", JsonValue(record->version));
        array.append(std::move(object));
    }
    const json::ByteArray bytes = json::serialize(array, false);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::vector<StoredFeature>> readFeatureArray(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    bool ok = false;
    std::string error;
    const JsonValue root = json::parseString(text, &ok, &error);
    if (!ok || !root.isArray())
        return std::nullopt;
    auto textOf = [](const JsonValue& value) { return value.isString() ? value.asString() : std::string(); };
    std::vector<StoredFeature> stored;
    for (const JsonValue& element : root.asArray()) {
        if (!element.isObject())
            continue;
        StoredFeature feature;
        feature.name = textOf(element.get("name"));
        feature.isEnabled = element.get("isEnabled").isBool() && element.get("isEnabled").asBool();
        feature.status = textOf(element.get("status"));
        feature.params = textOf(element.get("params"));
        if (const JsonValue& version = element.get("version"); version.isInteger())
            feature.version = static_cast<std::int32_t>(version.asInt64());
        stored.push_back(std::move(feature));
    }
    return stored;
}

} // namespace F2
