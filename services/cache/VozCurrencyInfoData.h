#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

// One currency of the platform. Its defaults make the US dollar.
struct VozCurrencyInfoData {
    std::int32_t id = 0;
    std::string name = "USD";
    std::string symbol = "$";
    std::string mask = "%s";
    std::string description = "US Dollar";
    double rateUsd = 1.0;
    double rate = 1.0;
    std::int32_t minorUnits = 2;
    double minDealAmount = 1.0;
    double maxDealAmount = 5000.0;
    std::string image;
};

// A value that is not an object gives the default currency; members of the wrong type take their
// defaults. The rates are divided by "unit" (1 when absent, not an integer or 0).
std::shared_ptr<const VozCurrencyInfoData> readCurrencyInfo(const json::JsonValue& value);
std::shared_ptr<const VozCurrencyInfoData> defaultCurrencyInfo();
// Same id and minor units, and the four amounts within the double epsilon; the texts are not compared.
bool currencyInfoEquals(const VozCurrencyInfoData& a, const VozCurrencyInfoData& b);

} // namespace F2
