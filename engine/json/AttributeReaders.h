#pragma once

#include "engine/json/AttributeRef.h"
#include "engine/json/ErrorContext.h"
#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>

namespace F2::json {

inline constexpr const char* kObjectExpected = "Object is expected";
inline constexpr const char* kMissingMandatoryAttribute = "Missing mandatory attribute: ";
inline constexpr const char* kAttributeNotNullable = "Attribute is not nullable: ";
inline constexpr const char* kIncompatibleAttributeType = "Attribute has incompatible type: ";

// Decides which kinds a field type accepts and converts them; false leaves the target alone.
// Specialise it beside a record for further field types.
template <class T> struct ValueReader;

template <> struct ValueReader<std::string> {
    static bool read(const JsonValue& value, std::string& target) {
        if (!value.isString())
            return false;
        target = value.asString();
        return true;
    }
};

template <> struct ValueReader<bool> {
    static bool read(const JsonValue& value, bool& target) {
        if (!value.isBool() && !value.isNumber())
            return false;
        target = value.asBool();
        return true;
    }
};

// Numbers: any scalar converts; objects and arrays do not.
template <> struct ValueReader<int32_t> {
    static bool read(const JsonValue& value, int32_t& target) {
        if (!value.isScalar())
            return false;
        target = static_cast<int32_t>(value.asInt64());
        return true;
    }
};

template <> struct ValueReader<int64_t> {
    static bool read(const JsonValue& value, int64_t& target) {
        if (!value.isScalar())
            return false;
        target = value.asInt64();
        return true;
    }
};

template <> struct ValueReader<double> {
    static bool read(const JsonValue& value, double& target) {
        if (!value.isScalar())
            return false;
        target = value.asDouble();
        return true;
    }
};

template <class T>
bool readMandatoryAttribute(const AttributeRef<T>& attribute, ErrorContext& context,
                            const JsonValue& object) {
    if (!object.isObject()) {
        context.setError(kObjectExpected);
        return false;
    }
    const std::string name(attribute.name);
    if (!object.contains(name)) {
        context.setError(kMissingMandatoryAttribute + name);
        return false;
    }
    const JsonValue& value = object.get(name);
    if (value.isNull()) {
        context.setError(kAttributeNotNullable + name);
        return false;
    }
    if (ValueReader<T>::read(value, *attribute.target))
        return true;
    context.setError(kIncompatibleAttributeType + name);
    return false;
}

template <class T>
bool readOptionalAttribute(const AttributeRef<T>& attribute, ErrorContext& context, const JsonValue& object) {
    if (!object.isObject()) {
        context.setError(kObjectExpected);
        return false;
    }
    const std::string name(attribute.name);
    const JsonValue& value = object.get(name);
    if (value.isNull())
        return true;
    if (ValueReader<T>::read(value, *attribute.target))
        return true;
    context.setError(kIncompatibleAttributeType + name);
    return false;
}

// A 32-bit integer attribute: any scalar is read as a 64-bit integer and keeps its low 32 bits.
inline bool readMandatoryIntegerAttribute(const AttributeRef<int32_t>& attribute, ErrorContext& context,
                                          const JsonValue& object) {
    return readMandatoryAttribute(attribute, context, object);
}

inline bool readMandatoryIntegerAttribute(const AttributeRef<int64_t>& attribute, ErrorContext& context,
                                          const JsonValue& object) {
    return readMandatoryAttribute(attribute, context, object);
}

} // namespace F2::json
