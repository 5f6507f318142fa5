#include "engine/ui/traderoom/InMemoryUserSettingsStore.h"

namespace F2 {

InMemoryUserSettingsStore::InMemoryUserSettingsStore()
    : m_menus(std::make_shared<const MenuLists>())
    , m_pendingMenus(m_menus) {}

std::shared_ptr<const IUserSettingsStore::MenuLists> InMemoryUserSettingsStore::contextMenuItems() {
    return m_menus;
}

void InMemoryUserSettingsStore::storeContextMenuItems(const std::string& menuId,
                                                      const std::vector<ContextMenuItem>& items) {
    auto copy = std::make_shared<MenuLists>(*m_pendingMenus);
    std::vector<ContextMenuItem>& kept = (*copy)[menuId];
    kept.clear();
    for (const ContextMenuItem& item : items) {
        ContextMenuItem stored;
        stored.id = item.id;
        stored.checked = item.checked;
        kept.push_back(std::move(stored));
    }
    m_pendingMenus = std::move(copy);
}

bool InMemoryUserSettingsStore::commitContextMenuItems() {
    if (*m_pendingMenus == *m_menus)
        return false;
    m_menus = m_pendingMenus;
    sectionChanged.emit(std::string(kMenuSection));
    return true;
}

std::optional<std::string> InMemoryUserSettingsStore::stringSetting(const std::string& key) {
    const auto it = m_strings.find(key);
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

void InMemoryUserSettingsStore::setStringSetting(const std::string& key, const std::string& value) {
    if (m_pendingStrings.empty())
        m_pendingStrings = m_strings;
    m_pendingStrings[key] = value;
}

bool InMemoryUserSettingsStore::commitStringSettings() {
    if (m_pendingStrings.empty() || m_pendingStrings == m_strings) {
        m_pendingStrings.clear();
        return false;
    }
    m_strings = std::move(m_pendingStrings);
    m_pendingStrings.clear();
    sectionChanged.emit(std::string(kStringSection));
    return true;
}

} // namespace F2
