#pragma once

#include "engine/json/AttributeReaders.h"
#include "engine/json/ErrorContext.h"
#include "engine/json/JsonValue.h"
#include "engine/json/ObjectOutputContext.h"
#include "services/model/WireNameTable.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace F2::json {

// An enumeration member of a record bound to a JSON key through the enumeration's wire-name table. A
// missing or null key and an unknown string both read as the default; anything but a string fails.
template <typename E> struct EnumAttributeRef {
    const char* name;
    E* target;
    E defaultValue;
};

template <typename E> EnumAttributeRef<E> enumAttribute(const char* name, E& target, E defaultValue) {
    return EnumAttributeRef<E>{name, &target, defaultValue};
}

// The member `name` of the object; null after recording the error when the value is no object.
inline const JsonValue* memberOf(const char* name, ErrorContext& context, const JsonValue& object) {
    if (!object.isObject()) {
        context.setError(kObjectExpected);
        return nullptr;
    }
    return &object.get(name);
}

template <typename E>
bool readEnumAttribute(const EnumAttributeRef<E>& attribute, ErrorContext& context, const JsonValue& object) {
    const JsonValue* member = memberOf(attribute.name, context, object);
    if (!member)
        return false;
    const JsonValue& value = *member;
    if (value.isNull()) {
        *attribute.target = attribute.defaultValue;
        return true;
    }
    if (!value.isString()) {
        context.setError(kIncompatibleAttributeType + std::string(attribute.name));
        return false;
    }
    const WireName* entry = findWireName(WireNames<E>::table(), value.asString());
    *attribute.target = entry ? static_cast<E>(entry->value) : attribute.defaultValue;
    return true;
}

// Writes the first wire string of `value`; a value without one fails and leaves a null behind it.
template <typename E, class W>
bool writeEnumAttribute(ObjectOutputContext<W>& context, const char* name, E value) {
    context.writeNested(name, [value](W& writer, ErrorContext&) {
        const WireName* entry = findWireValue(WireNames<E>::table(), static_cast<std::int32_t>(value));
        if (!entry) {
            writer.writeNull();
            return false;
        }
        return writer.writeString(entry->text.data(), entry->text.size());
    });
    return !context.failed();
}

// An array of an enumeration: every element must be a string of the table. A missing or null key
// leaves `target` alone.
template <typename E>
bool readEnumArray(const char* name, std::vector<E>& target, ErrorContext& context, const JsonValue& object) {
    const JsonValue* member = memberOf(name, context, object);
    if (!member)
        return false;
    const JsonValue& value = *member;
    if (value.isNull())
        return true;
    std::vector<E> values;
    bool ok = value.isArray();
    for (std::size_t i = 0; ok && i < value.size(); ++i) {
        const JsonValue& element = value.at(i);
        const WireName* entry =
            element.isString() ? findWireName(WireNames<E>::table(), element.asString()) : nullptr;
        ok = entry != nullptr;
        if (ok)
            values.push_back(static_cast<E>(entry->value));
    }
    if (!ok) {
        context.setError(kIncompatibleAttributeType + std::string(name));
        return false;
    }
    target = std::move(values);
    return true;
}

// Every value is checked before anything is written, so a failure leaves a null and no broken array.
template <typename E, class W>
bool writeEnumArray(ObjectOutputContext<W>& context, const char* name, const std::vector<E>& values) {
    context.writeNested(name, [&values](W& writer, ErrorContext&) {
        std::vector<const WireName*> entries;
        entries.reserve(values.size());
        for (E value : values) {
            const WireName* entry = findWireValue(WireNames<E>::table(), static_cast<std::int32_t>(value));
            if (!entry) {
                writer.writeNull();
                return false;
            }
            entries.push_back(entry);
        }
        bool ok = writer.startArray();
        for (const WireName* entry : entries)
            ok = writer.writeString(entry->text.data(), entry->text.size()) && ok;
        return writer.endArray() && ok;
    });
    return !context.failed();
}

// An object whose member values are strings of the table, read into a map from member name to value.
template <typename E>
bool readEnumMap(const char* name, std::map<std::string, E>& target, ErrorContext& context,
                 const JsonValue& object) {
    const JsonValue* member = memberOf(name, context, object);
    if (!member)
        return false;
    const JsonValue& value = *member;
    if (value.isNull())
        return true;
    std::map<std::string, E> values;
    bool ok = value.isObject();
    if (ok) {
        for (const JsonValue::Member& member : value.asObject()) {
            const WireName* entry = member.second.isString()
                                        ? findWireName(WireNames<E>::table(), member.second.asString())
                                        : nullptr;
            if (!entry) {
                ok = false;
                break;
            }
            values[member.first] = static_cast<E>(entry->value);
        }
    }
    if (!ok) {
        context.setError(kIncompatibleAttributeType + std::string(name));
        return false;
    }
    target = std::move(values);
    return true;
}

} // namespace F2::json
