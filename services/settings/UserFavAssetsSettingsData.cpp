#include "services/settings/UserFavAssetsSettingsData.h"

#include "engine/json/ObjectInputContext.h"
#include "services/model/WireNameTable.h"

namespace F2 {

namespace {

bool isBinaryOrTurbo(VozOptionType type) {
    return type == VozOptionType::Binary || type == VozOptionType::Turbo;
}

bool readEntry(VozFavoritOptionData& entry, const json::JsonValue& value, std::string& error) {
    if (!value.isObject()) {
        error = "Object is expected";
        return false;
    }
    const json::JsonValue& id = value.get("favoriteAssetId");
    if (!id.isNull()) {
        if (!id.isScalar()) {
            error = "Attribute has incompatible type: favoriteAssetId";
            return false;
        }
        entry.favoriteAssetId = static_cast<std::int32_t>(static_cast<std::uint32_t>(id.asInt64()));
    }
    const json::JsonValue& type = value.get("type");
    if (!type.isNull()) {
        if (!type.isString()) {
            error = "Attribute has incompatible type: type";
            return false;
        }
        entry.type = static_cast<VozOptionType>(wireValueOf(optionTypeNames(), type.asString()));
    }
    return true;
}

} // namespace

bool VozFavoritOptionData::matches(std::int32_t assetId, VozOptionType wanted) const {
    return favoriteAssetId == assetId &&
           (type == wanted || (isBinaryOrTurbo(type) && isBinaryOrTurbo(wanted)));
}

std::shared_ptr<const UserFavAssetsSettingsData> UserFavAssetsSettingsData::withFavoriteAssets(
    std::vector<std::shared_ptr<const VozFavoritOptionData>> list) const {
    auto copy = std::make_shared<UserFavAssetsSettingsData>();
    copy->favoriteAssets = std::move(list);
    return copy;
}

bool UserFavAssetsSettingsData::containsFavorite(std::int32_t assetId, VozOptionType type) const {
    for (const auto& entry : favoriteAssets) {
        if (entry && entry->matches(assetId, type))
            return true;
    }
    return false;
}

bool UserFavAssetsSettingsData::readJson(UserFavAssetsSettingsData& record, const json::JsonValue& value,
                                         std::int32_t, std::string* error) {
    std::string failure;
    if (!value.isObject()) {
        failure = "Object is expected";
    } else if (const json::JsonValue& list = value.get("favoriteAssets"); !list.isNull()) {
        if (!list.isArray()) {
            failure = "Attribute has incompatible type: favoriteAssets";
        } else {
            record.favoriteAssets.clear();
            for (const json::JsonValue& element : list.asArray()) {
                if (element.isNull()) {
                    record.favoriteAssets.push_back(nullptr);
                    continue;
                }
                auto entry = std::make_shared<VozFavoritOptionData>();
                if (!readEntry(*entry, element, failure))
                    break;
                record.favoriteAssets.push_back(std::move(entry));
            }
        }
    }
    if (!failure.empty() && error)
        *error = failure;
    return failure.empty();
}

bool UserFavAssetsSettingsData::toJson(const UserFavAssetsSettingsData& record, json::JsonValue& out,
                                       std::string* error) {
    json::JsonValue list = json::JsonValue::emptyArray();
    bool written = true;
    for (const auto& entry : record.favoriteAssets) {
        if (!entry) {
            list.append(json::JsonValue());
            continue;
        }
        const WireName* name = findWireValue(optionTypeNames(), static_cast<std::int32_t>(entry->type));
        if (!name) {
            if (error)
                *error = "Failed to write attribute: type";
            written = false;
            break;
        }
        json::JsonValue object(json::JsonValue::Object);
        object.set("favoriteAssetId", entry->favoriteAssetId);
        object.set("type", std::string(name->text));
        list.append(std::move(object));
    }
    out = json::JsonValue(json::JsonValue::Object);
    out.set("favoriteAssets", std::move(list));
    return written;
}

bool UserPrivacySettingsData::readJson(UserPrivacySettingsData& record, const json::JsonValue& value,
                                       std::int32_t, std::string* error) {
    json::ObjectInputContext context(value);
    context.readOptionalAttribute("allow_share_chosen_asset", record.allow_share_chosen_asset);
    if (context.failed() && error)
        *error = context.error();
    return !context.failed();
}

bool UserPrivacySettingsData::toJson(const UserPrivacySettingsData& record, json::JsonValue& out,
                                     std::string*) {
    out = json::JsonValue(json::JsonValue::Object);
    out.set("allow_share_chosen_asset", record.allow_share_chosen_asset);
    return true;
}

} // namespace F2
