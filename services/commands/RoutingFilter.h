#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

namespace json {
class JsonStringBuilder;
}

// One "name":value pair of a routing filter or of a flat request body; the value is JSON text already.
struct RoutingFilter {
    RoutingFilter(std::string name, const std::string& text);
    RoutingFilter(std::string name, const char* text);
    RoutingFilter(std::string name, std::int32_t value);
    RoutingFilter(std::string name, std::int64_t value);
    // null when the value is not a finite number, else the shortest text that reads back to it.
    RoutingFilter(std::string name, double value);
    RoutingFilter(std::string name, bool value);
    // A value written as JSON text by the caller (an object, an array), taken unchanged.
    static RoutingFilter raw(std::string name, std::string valueText);

    std::string name;
    std::string valueText;

private:
    RoutingFilter() = default;
};

// {"name1":value1,...}, in list order; names are written unescaped. An empty list gives {}.
std::string fieldsText(const std::vector<RoutingFilter>& fields);

namespace json {
// Writes one pair into the builder.
void addRaw(JsonStringBuilder& builder, const RoutingFilter& field);
} // namespace json

} // namespace F2
