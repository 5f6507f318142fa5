#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>

namespace F2 {

// "custom_demo_balance": the amount the user chose for the practice balance. A NaN differs from every
// record, itself included.
struct UserCustomDemoBalanceSettingsData {
    double custom_demo_balance = 0.0;

    bool operator==(const UserCustomDemoBalanceSettingsData&) const = default;

    // A text amount is read from its start (no number gives 0).
    static bool readJson(UserCustomDemoBalanceSettingsData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const UserCustomDemoBalanceSettingsData& record, json::JsonValue& out,
                       std::string* error);
};

} // namespace F2
