#pragma once

#include "engine/json/JsonValue.h"
#include "engine/text/BigDecimal.h"

#include <cstdint>
#include <map>
#include <string>

namespace F2 {

// "yearly_fee": the overnight-fee amounts of each side, under keys its builder makes. Amounts compare by
// value (1.5 equals 1.50; NaN equals nothing).
struct YearlyFeeConfigurationData {
    using Amounts = std::map<std::string, dvcalc::BigDecimal>;

    Amounts yearlyFeeLong;
    Amounts yearlyFeeShort;

    bool operator==(const YearlyFeeConfigurationData& other) const;

    // Amounts are decimal texts or numbers; a number with a fraction keeps 16 decimals. The short side is
    // read only after the long one succeeded.
    static bool readJson(YearlyFeeConfigurationData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    // Every amount is written as its decimal text.
    static bool toJson(const YearlyFeeConfigurationData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
