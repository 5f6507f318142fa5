#include "engine/json/JsonGetters.h"

namespace F2::json {

bool getBool(const JsonValue& object, const std::string& key, bool defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    return object.get(key).toInt64(defaultValue ? 1 : 0) != 0;
}

int32_t getInt(const JsonValue& object, const std::string& key, int32_t defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    const JsonValue& value = object.get(key);
    return value.isInteger() ? value.toInt(defaultValue) : defaultValue;
}

int64_t getInt64(const JsonValue& object, const std::string& key, int64_t defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    const JsonValue& value = object.get(key);
    return value.isInteger() ? value.toInt64(defaultValue) : defaultValue;
}

uint64_t getUInt64(const JsonValue& object, const std::string& key, uint64_t defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    const JsonValue& value = object.get(key);
    return value.isInteger() ? value.toUInt64(defaultValue) : defaultValue;
}

double getDouble(const JsonValue& object, const std::string& key, double defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    const JsonValue& value = object.get(key);
    if (value.isNumber() || (value.isString() && !value.asString().empty()))
        return value.toDouble(defaultValue);
    return defaultValue;
}

std::string getString(const JsonValue& object, const std::string& key, const std::string& defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    return object.get(key).toString(defaultValue);
}

bool hasArray(const JsonValue& object, const std::string& key) {
    return object.get(key).isArray();
}

bool hasObject(const JsonValue& object, const std::string& key) {
    return object.get(key).isObject();
}

} // namespace F2::json
