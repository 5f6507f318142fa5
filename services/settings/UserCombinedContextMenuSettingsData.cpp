#include "services/settings/UserCombinedContextMenuSettingsData.h"

namespace F2 {

namespace {

constexpr const char* kMenusKey = "contextMenuSettings";

bool readItem(ContextMenuItem& item, const json::JsonValue& value, std::string& error) {
    if (!value.isObject()) {
        error = "Object is expected";
        return false;
    }
    if (const json::JsonValue& id = value.get("id"); !id.isNull()) {
        if (!id.isString()) {
            error = "Attribute has incompatible type: id";
            return false;
        }
        item.id = id.asString();
    }
    if (const json::JsonValue& checked = value.get("checked"); !checked.isNull()) {
        if (checked.isBool()) {
            item.checked = checked.asBool();
        } else if (checked.isNumber()) {
            item.checked = checked.asDouble() != 0.0;
        } else {
            error = "Attribute has incompatible type: checked";
            return false;
        }
    }
    return true;
}

bool sameStoredItems(const std::vector<ContextMenuItem>& a, const std::vector<ContextMenuItem>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].checked != b[i].checked)
            return false;
    }
    return true;
}

} // namespace

bool UserCombinedContextMenuSettingsData::operator==(const UserCombinedContextMenuSettingsData& other) const {
    if (contextMenuSettings.size() != other.contextMenuSettings.size())
        return false;
    auto theirs = other.contextMenuSettings.begin();
    for (const auto& [id, items] : contextMenuSettings) {
        if (id != theirs->first || !sameStoredItems(items, theirs->second))
            return false;
        ++theirs;
    }
    return true;
}

std::shared_ptr<const UserCombinedContextMenuSettingsData>
UserCombinedContextMenuSettingsData::withContextMenuSettings(Menus menus) const {
    auto copy = std::make_shared<UserCombinedContextMenuSettingsData>();
    copy->contextMenuSettings = std::move(menus);
    return copy;
}

bool UserCombinedContextMenuSettingsData::readJson(UserCombinedContextMenuSettingsData& record,
                                                   const json::JsonValue& value, std::int32_t,
                                                   std::string* error) {
    std::string failure;
    if (!value.isObject()) {
        failure = "Object is expected";
    } else if (!value.contains(kMenusKey)) {
        failure = std::string("Missing mandatory attribute: ") + kMenusKey;
    } else if (const json::JsonValue& menus = value.get(kMenusKey); menus.isNull()) {
        failure = std::string("Attribute is not nullable: ") + kMenusKey;
    } else if (!menus.isObject()) {
        failure = std::string("Attribute has incompatible type: ") + kMenusKey;
    } else {
        record.contextMenuSettings.clear();
        for (const auto& [menuId, list] : menus.asObject()) {
            if (!list.isArray()) {
                failure = std::string("Attribute has incompatible type: ") + kMenusKey;
                break;
            }
            std::vector<ContextMenuItem> items;
            for (const json::JsonValue& element : list.asArray()) {
                ContextMenuItem item;
                if (!readItem(item, element, failure))
                    break;
                items.push_back(std::move(item));
            }
            if (!failure.empty())
                break;
            record.contextMenuSettings.emplace(menuId, std::move(items));
        }
    }
    if (!failure.empty() && error)
        *error = failure;
    return failure.empty();
}

bool UserCombinedContextMenuSettingsData::toJson(const UserCombinedContextMenuSettingsData& record,
                                                 json::JsonValue& out, std::string*) {
    json::JsonValue menus(json::JsonValue::Object);
    for (const auto& [menuId, items] : record.contextMenuSettings) {
        json::JsonValue list = json::JsonValue::emptyArray();
        for (const ContextMenuItem& item : items) {
            json::JsonValue object(json::JsonValue::Object);
            object.set("id", item.id);
            object.set("checked", item.checked);
            list.append(std::move(object));
        }
        menus.set(menuId, std::move(list));
    }
    out = json::JsonValue(json::JsonValue::Object);
    out.set(kMenusKey, std::move(menus));
    return true;
}

} // namespace F2
