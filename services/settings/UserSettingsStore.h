#pragma once

#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "engine/ui/traderoom/InMemoryUserSettingsStore.h"

namespace F2::services {

class IUserSettingsService;

// The trade-room widgets' settings over the user settings service: the menu lists are its
// "context_menu_combined" section, and a commit that changes them saves the section. The string settings
// have no section and stay in memory for the run. Main thread.
class UserSettingsStore final : public IUserSettingsStore {
public:
    explicit UserSettingsStore(IUserSettingsService& service);

    std::shared_ptr<const MenuLists> contextMenuItems() override;
    void storeContextMenuItems(const std::string& menuId, const std::vector<ContextMenuItem>& items) override;
    bool commitContextMenuItems() override;
    std::optional<std::string> stringSetting(const std::string& key) override;
    void setStringSetting(const std::string& key, const std::string& value) override;
    bool commitStringSettings() override;

private:
    IUserSettingsService& m_service;
    // Lists stored since the last commit, over the section's current ones.
    std::optional<MenuLists> m_pending;
    InMemoryUserSettingsStore m_strings;
};

} // namespace F2::services
