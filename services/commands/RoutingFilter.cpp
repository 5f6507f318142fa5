#include "services/commands/RoutingFilter.h"

#include "engine/json/JsonStringBuilder.h"

#include <cmath>

namespace F2 {

RoutingFilter::RoutingFilter(std::string name, const std::string& text)
    : name(std::move(name))
    , valueText(json::quoteJsonString(text)) {}

RoutingFilter::RoutingFilter(std::string name, const char* text)
    : RoutingFilter(std::move(name), std::string(text)) {}

RoutingFilter::RoutingFilter(std::string name, std::int32_t value)
    : name(std::move(name))
    , valueText(std::to_string(value)) {}

RoutingFilter::RoutingFilter(std::string name, std::int64_t value)
    : name(std::move(name))
    , valueText(std::to_string(value)) {}

RoutingFilter::RoutingFilter(std::string name, double value)
    : name(std::move(name))
    // An infinity would come out as "inf", which is no JSON and would disable the whole body.
    , valueText(std::isfinite(value) ? json::doubleToText(value) : "null") {}

RoutingFilter::RoutingFilter(std::string name, bool value)
    : name(std::move(name))
    , valueText(value ? "true" : "false") {}

RoutingFilter RoutingFilter::raw(std::string name, std::string valueText) {
    RoutingFilter field;
    field.name = std::move(name);
    field.valueText = std::move(valueText);
    return field;
}

std::string fieldsText(const std::vector<RoutingFilter>& fields) {
    json::JsonStringBuilder builder;
    builder.beginObject();
    for (const RoutingFilter& field : fields)
        json::addRaw(builder, field);
    builder.endObject();
    return builder.takeText();
}

void json::addRaw(JsonStringBuilder& builder, const RoutingFilter& field) {
    builder.addRaw(field.name, field.valueText);
}

} // namespace F2
