#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace F2 {

// "traderoom_gl_shortcuts": the names of the keyboard shortcuts the user switched off.
struct UserShortcutsSettingsData {
    std::set<std::string> disabled_shortcuts;

    bool operator==(const UserShortcutsSettingsData&) const = default;

    std::shared_ptr<const UserShortcutsSettingsData> withDisabledShortcuts(std::set<std::string> names) const;

    // On a foreign-typed element the set keeps the names read before it.
    static bool readJson(UserShortcutsSettingsData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const UserShortcutsSettingsData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
