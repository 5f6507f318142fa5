#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// One favourite instrument, shared by the successive favourites records.
struct VozFavoritOptionData {
    std::int32_t favoriteAssetId = 0;
    VozOptionType type = VozOptionType::Unknown;

    // Binary and turbo stand for each other.
    bool matches(std::int32_t assetId, VozOptionType wanted) const;
};

// "traderoom_fav_assets". Entries compare by identity: a list read anew counts as a change. An entry may be
// null (a JSON null); lookups skip it.
struct UserFavAssetsSettingsData {
    std::vector<std::shared_ptr<const VozFavoritOptionData>> favoriteAssets;

    bool operator==(const UserFavAssetsSettingsData&) const = default;

    std::shared_ptr<const UserFavAssetsSettingsData>
    withFavoriteAssets(std::vector<std::shared_ptr<const VozFavoritOptionData>> list) const;
    bool containsFavorite(std::int32_t assetId, VozOptionType type) const;

    static bool readJson(UserFavAssetsSettingsData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    // Fails at an entry whose type has no wire name.
    static bool toJson(const UserFavAssetsSettingsData& record, json::JsonValue& out, std::string* error);
};

// "privacy-settings".
struct UserPrivacySettingsData {
    bool allow_share_chosen_asset = true;

    bool operator==(const UserPrivacySettingsData&) const = default;

    static bool readJson(UserPrivacySettingsData& record, const json::JsonValue& value, std::int32_t version,
                         std::string* error);
    static bool toJson(const UserPrivacySettingsData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
