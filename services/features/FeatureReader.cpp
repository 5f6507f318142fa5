#include "services/features/FeatureReader.h"

#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace F2 {

namespace {

using json::JsonValue;

constexpr std::int32_t kChina = 43;
constexpr std::int32_t kCocosIslands = 45;

bool oneOf(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text == word; });
}

bool isOffice(std::int32_t country) {
    return country == 218 || country == 29 || country == 45;
}

// Names that any status but "disabled" turns on.
constexpr std::array kAlwaysOn = {
    "default-tp-percent",       "smart-feed",         "price-alerts",     "gdpr",
    "asset-small-profile",      "default-tabs",       "popular-tabs",     "mindeal",
    "blitz-default-expiration", "most-traded-assets", "force-login-mode", "default-theme"};

// Scalars as text; null and containers give an empty text.
std::string scalarText(const JsonValue& value) {
    return value.isScalar() ? value.asString() : std::string();
}

} // namespace

bool isEnabledByStatus(const std::string& name, const std::string& status,
                       const std::optional<FeatureUser>& user) {
    if (oneOf(status,
              {"enabled", "enabled_welcome", "enabled_on", "enabled-on", "enabled_off", "enabled-off"}))
        return true;
    const std::int32_t country = user ? user->countryId : 0;
    if (user) {
        if (status == "enabled_for_office" && isOffice(country))
            return true;
        if (oneOf(status, {"enabled_for_russia", "enabled_for_russia_vip"}) &&
            (isOffice(country) || country == 165))
            return true;
        if (status == "enabled_for_cocos_islands" && country == kCocosIslands)
            return true;
        const bool uk = isOffice(country) || country == 206;
        if (status == "enabled_for_uk" && uk)
            return true;
        if (status == "enabled_for_uk_vip" && user->isVipGroup && uk)
            return true;
        if (status == "enabled_for_china" && country == kChina)
            return true;
    }
    if (status == "disabled_for_china" && (!user || country != kChina))
        return true;
    if (user) {
        if (status == "enabled_for_group" && user->userGroup == "US-Options-Test")
            return true;
        if (status == "enabled_for_experiments_group" && user->userCircle == "UsOptionsTest")
            return true;
    }
    if (status != "disabled" && std::find(kAlwaysOn.begin(), kAlwaysOn.end(), name) != kAlwaysOn.end())
        return true;
    return status == "islamic-fxoption" && name == "islamic-account";
}

bool isWellFormedFeature(const JsonValue& object) {
    if (!object.isObject())
        return false;
    for (const char* member : {"name", "status", "version", "category", "params"}) {
        if (!object.contains(member))
            return false;
    }
    // A feature is asked for by its name: one that is not a text names nothing this client asks about.
    return object.get("name").isString();
}

std::shared_ptr<const VozFeatureData> readServerFeature(const JsonValue& object,
                                                        const std::optional<FeatureUser>& user) {
    if (!isWellFormedFeature(object))
        return nullptr;
    auto record = std::make_shared<VozFeatureData>();
    record->name = object.get("name").asString();
    record->status = scalarText(object.get("status"));
    const JsonValue& version = object.get("version");
    record->version = version.isScalar() ? static_cast<std::int32_t>(version.asInt64()) : 0;
    record->category = scalarText(object.get("category"));
    const json::ByteArray params = json::serialize(object.get("params"), false);
    record->params.assign(params.begin(), params.end());
    if (!record->category.empty() && record->category != kFeatureCategory)
        return nullptr;
    record->isEnabled = isEnabledByStatus(record->name, record->status, user);
    return record;
}

} // namespace F2
