#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>

namespace F2::json {

// Typed member lookups on an answer object; a non-object or a missing key gives the default.
bool getBool(const JsonValue& object, const std::string& key, bool defaultValue);
int32_t getInt(const JsonValue& object, const std::string& key, int32_t defaultValue);
int64_t getInt64(const JsonValue& object, const std::string& key, int64_t defaultValue);
uint64_t getUInt64(const JsonValue& object, const std::string& key, uint64_t defaultValue);
double getDouble(const JsonValue& object, const std::string& key, double defaultValue);
std::string getString(const JsonValue& object, const std::string& key, const std::string& defaultValue);
bool hasArray(const JsonValue& object, const std::string& key);
bool hasObject(const JsonValue& object, const std::string& key);

// Decimal is dvcalc::BigDecimal; a template so that this header need not see the decimal type.
// Doubles arrive as their "%f" text, so 1e-7 reads as 0.
template <class Decimal>
Decimal getDecimal(const JsonValue& object, const std::string& key, const Decimal& defaultValue) {
    if (!object.contains(key))
        return defaultValue;
    const JsonValue& value = object.get(key);
    if (!value.isNumber() && !value.isString())
        return defaultValue;
    return Decimal::fromString(value.asString().c_str());
}

} // namespace F2::json
