#include "services/cache/VozCurrencyInfoData.h"

#include "services/cache/JsonNumbers.h"

#include <cmath>
#include <limits>

namespace F2 {

namespace {

std::int32_t intOr(const json::JsonValue& object, const char* key, std::int32_t fallback) {
    const json::JsonValue& value = object.get(key);
    return isInt32(value) ? value.asInt() : fallback;
}

double numberOr(const json::JsonValue& object, const char* key, double fallback) {
    const json::JsonValue& value = object.get(key);
    return value.isNumber() ? value.asDouble() : fallback;
}

std::string textOr(const json::JsonValue& object, const char* key, const std::string& fallback) {
    const json::JsonValue& value = object.get(key);
    return value.isString() ? value.asString() : fallback;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= std::numeric_limits<double>::epsilon();
}

} // namespace

std::shared_ptr<const VozCurrencyInfoData> readCurrencyInfo(const json::JsonValue& value) {
    auto record = std::make_shared<VozCurrencyInfoData>();
    if (!value.isObject())
        return record;
    std::int32_t unit = intOr(value, "unit", 1);
    if (unit == 0)
        unit = 1;
    record->id = intOr(value, "id", record->id);
    record->name = textOr(value, "name", record->name);
    record->symbol = textOr(value, "symbol", record->symbol);
    record->mask = textOr(value, "mask", record->mask);
    record->description = textOr(value, "description", record->description);
    if (value.get("rate_usd").isNumber())
        record->rateUsd = value.get("rate_usd").asDouble() / unit;
    if (value.get("rate").isNumber())
        record->rate = value.get("rate").asDouble() / unit;
    record->minorUnits = intOr(value, "minor_units", record->minorUnits);
    record->minDealAmount = numberOr(value, "min_deal_amount", record->minDealAmount);
    record->maxDealAmount = numberOr(value, "max_deal_amount", record->maxDealAmount);
    record->image = textOr(value, "image", record->image);
    return record;
}

std::shared_ptr<const VozCurrencyInfoData> defaultCurrencyInfo() {
    return std::make_shared<VozCurrencyInfoData>();
}

bool currencyInfoEquals(const VozCurrencyInfoData& a, const VozCurrencyInfoData& b) {
    return a.id == b.id && a.minorUnits == b.minorUnits && near(a.rateUsd, b.rateUsd) &&
           near(a.rate, b.rate) && near(a.minDealAmount, b.minDealAmount) &&
           near(a.maxDealAmount, b.maxDealAmount);
}

} // namespace F2
