#pragma once

#include "engine/ui/traderoom/ContextMenuItem.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// What the widgets keep in the user's settings: the context-menu lists (section "context_menu_combined")
// and string settings such as "portfolioViewMode". The user settings service implements it and installs
// itself; until one is installed an in-memory store stands in. Every operation runs on the main thread.
class IUserSettingsStore {
public:
    using MenuLists = std::map<std::string, std::vector<ContextMenuItem>>;

    virtual ~IUserSettingsStore() = default;

    // The installed store, else the process's in-memory one.
    static IUserSettingsStore& current();
    // Installs `store` (not owned; null goes back to the in-memory one). The owner uninstalls it before it
    // goes.
    static void install(IUserSettingsStore* store);

    // The stored lists, menu id to items; never null.
    virtual std::shared_ptr<const MenuLists> contextMenuItems() = 0;
    // Replaces a menu's pending list (only id and checked are kept).
    virtual void storeContextMenuItems(const std::string& menuId,
                                       const std::vector<ContextMenuItem>& items) = 0;
    // Makes the pending lists current when they differ and announces the section; whether anything changed.
    virtual bool commitContextMenuItems() = 0;
    virtual std::optional<std::string> stringSetting(const std::string& key) = 0;
    virtual void setStringSetting(const std::string& key, const std::string& value) = 0;
    virtual bool commitStringSettings() = 0;
};

} // namespace F2
