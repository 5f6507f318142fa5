#pragma once

#include "services/model/VozFeatureData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace F2 {

namespace json {
class JsonValue;
}

// What the server's enabling rules ask of the signed-in user.
struct FeatureUser {
    std::int32_t countryId = 0;
    bool isVipGroup = false;
    std::string userGroup;
    std::string userCircle;
};

// The category of this client's features; a server feature of another one is dropped.
inline constexpr const char* kFeatureCategory = "platform-4";

// The enabled flag the server's status word gives a feature for this user (none: not signed in yet).
bool isEnabledByStatus(const std::string& name, const std::string& status,
                       const std::optional<FeatureUser>& user);

// An object with the five members, its "name" a text.
bool isWellFormedFeature(const json::JsonValue& object);

// One feature object of the server's list or of a "feature-updated" push; null when it is not an object,
// is not well formed, or belongs to another platform.
std::shared_ptr<const VozFeatureData> readServerFeature(const json::JsonValue& object,
                                                        const std::optional<FeatureUser>& user);

} // namespace F2
