#pragma once

#include "engine/json/JsonValue.h"
#include "engine/ui/traderoom/ContextMenuItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// "context_menu_combined": for each context menu, its items' check states. Only an item's id and checked
// are stored; two records compare equal when those agree, whatever the captions, hints or enabled flags.
struct UserCombinedContextMenuSettingsData {
    using Menus = std::map<std::string, std::vector<ContextMenuItem>>;

    Menus contextMenuSettings;

    bool operator==(const UserCombinedContextMenuSettingsData& other) const;

    std::shared_ptr<const UserCombinedContextMenuSettingsData> withContextMenuSettings(Menus menus) const;

    // A failing item drops its menu; the menus read before it stay.
    static bool readJson(UserCombinedContextMenuSettingsData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const UserCombinedContextMenuSettingsData& record, json::JsonValue& out,
                       std::string* error);
};

} // namespace F2
