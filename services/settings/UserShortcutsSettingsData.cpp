#include "services/settings/UserShortcutsSettingsData.h"

namespace F2 {

std::shared_ptr<const UserShortcutsSettingsData>
UserShortcutsSettingsData::withDisabledShortcuts(std::set<std::string> names) const {
    auto copy = std::make_shared<UserShortcutsSettingsData>(*this);
    copy->disabled_shortcuts = std::move(names);
    return copy;
}

bool UserShortcutsSettingsData::readJson(UserShortcutsSettingsData& record, const json::JsonValue& value,
                                         std::int32_t, std::string* error) {
    std::string failure;
    if (!value.isObject()) {
        failure = "Object is expected";
    } else if (const json::JsonValue& list = value.get("disabled_shortcuts"); !list.isNull()) {
        std::set<std::string> names;
        if (!list.isArray()) {
            failure = "Attribute has incompatible type: disabled_shortcuts";
        } else {
            for (const json::JsonValue& element : list.asArray()) {
                if (!element.isString()) {
                    failure = "Attribute has incompatible type: disabled_shortcuts";
                    break;
                }
                names.insert(element.asString());
            }
        }
        record.disabled_shortcuts = std::move(names);
    }
    if (!failure.empty() && error)
        *error = failure;
    return failure.empty();
}

bool UserShortcutsSettingsData::toJson(const UserShortcutsSettingsData& record, json::JsonValue& out,
                                       std::string*) {
    json::JsonValue list = json::JsonValue::emptyArray();
    for (const std::string& name : record.disabled_shortcuts)
        list.append(json::JsonValue(name));
    out = json::JsonValue(json::JsonValue::Object);
    out.set("disabled_shortcuts", std::move(list));
    return true;
}

} // namespace F2
