#pragma once

#include "engine/json/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace F2::AnalyticEvent {

// A typed value of an analytics event that keeps its JSON type on the wire. Never changed once appended
// to a list, so copies of an event may share the list.
class PropertyBase {
public:
    explicit PropertyBase(std::string name)
        : name(std::move(name)) {}
    virtual ~PropertyBase() = default;

    // Sets the member `name` of the object (replacing one of that name) to the value.
    virtual void writeTo(json::JsonValue& object) const = 0;

    const std::string name;
};

template <typename T> json::JsonValue toJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return json::JsonValue(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, const char*>) {
        return json::JsonValue(value ? value : "");
    } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<long long>> ||
                         std::is_same_v<T, std::vector<unsigned long long>> ||
                         std::is_same_v<T, std::vector<std::string>>) {
        json::JsonValue array = json::JsonValue::emptyArray();
        for (const auto& element : value)
            array.append(json::JsonValue(element));
        return array;
    } else {
        return json::JsonValue(value);
    }
}

// bool, int, long long, unsigned, unsigned long long, float, double, std::string, const char* (a text
// that lives as long as the program: only the pointer is kept), JsonValue, and vectors of int, long
// long, unsigned long long and std::string.
template <typename T> class PropertyT : public PropertyBase {
public:
    PropertyT(std::string name, T value)
        : PropertyBase(std::move(name))
        , value(std::move(value)) {}

    void writeTo(json::JsonValue& object) const override { object.set(name, toJsonValue(value)); }

    const T value;
};

using PropertyList = std::vector<std::shared_ptr<const PropertyBase>>;
using PropertyListPtr = std::shared_ptr<PropertyList>;

inline PropertyListPtr makePropertyList() {
    return std::make_shared<PropertyList>();
}

// Appends a property, making the list first when there is none; returns the new entry's position.
inline std::size_t addProperty(PropertyListPtr& list, std::shared_ptr<const PropertyBase> property) {
    if (!list)
        list = makePropertyList();
    list->push_back(std::move(property));
    return list->size() - 1;
}

template <typename T> std::size_t addProperty(PropertyListPtr& list, const std::string& name, T value) {
    return addProperty(list, std::make_shared<const PropertyT<T>>(name, std::move(value)));
}

inline std::size_t setProperty(PropertyListPtr& list, const std::string& name, std::string value) {
    return addProperty<std::string>(list, name, std::move(value));
}

// Writes every property of the list into the object, in list order.
inline void writeProperties(const PropertyListPtr& list, json::JsonValue& object) {
    if (!list)
        return;
    for (const auto& property : *list)
        property->writeTo(object);
}

} // namespace F2::AnalyticEvent
