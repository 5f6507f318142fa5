#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"

#include <unordered_map>

namespace F2 {

// The user settings kept in memory for the run: each section has a pending and a committed value; a commit
// that changes the committed value announces the section ("context_menu_combined" or "strings"). Main
// thread only.
class InMemoryUserSettingsStore final : public IUserSettingsStore {
public:
    static constexpr const char* kMenuSection = "context_menu_combined";
    static constexpr const char* kStringSection = "strings";

    InMemoryUserSettingsStore();

    // Emitted with the section's name when a commit changed it.
    signal<void(const std::string&)> sectionChanged;

    std::shared_ptr<const MenuLists> contextMenuItems() override;
    void storeContextMenuItems(const std::string& menuId, const std::vector<ContextMenuItem>& items) override;
    bool commitContextMenuItems() override;
    std::optional<std::string> stringSetting(const std::string& key) override;
    void setStringSetting(const std::string& key, const std::string& value) override;
    bool commitStringSettings() override;

private:
    using Strings = std::unordered_map<std::string, std::string>;

    std::shared_ptr<const MenuLists> m_menus;
    std::shared_ptr<const MenuLists> m_pendingMenus;
    Strings m_strings;
    Strings m_pendingStrings;
};

} // namespace F2
