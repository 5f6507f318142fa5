#include "services/settings/UserSettingsStore.h"

#include "services/settings/IUserSettingsService.h"

namespace F2::services {

UserSettingsStore::UserSettingsStore(IUserSettingsService& service)
    : m_service(service) {}

std::shared_ptr<const IUserSettingsStore::MenuLists> UserSettingsStore::contextMenuItems() {
    const auto record = m_service.getCombinedContextMenuSettings();
    return {record, &record->contextMenuSettings};
}

void UserSettingsStore::storeContextMenuItems(const std::string& menuId,
                                              const std::vector<ContextMenuItem>& items) {
    if (!m_pending)
        m_pending = m_service.getCombinedContextMenuSettings()->contextMenuSettings;
    // Captions ride along in memory only: the section writes and compares ids and check states.
    (*m_pending)[menuId] = items;
}

bool UserSettingsStore::commitContextMenuItems() {
    if (!m_pending)
        return false;
    const auto current = m_service.getCombinedContextMenuSettings();
    auto next = current->withContextMenuSettings(std::move(*m_pending));
    m_pending.reset();
    if (*next == *current)
        return false;
    m_service.setCombinedContextMenuSettings(std::move(next));
    m_service.saveCombinedContextMenuSettings();
    return true;
}

std::optional<std::string> UserSettingsStore::stringSetting(const std::string& key) {
    return m_strings.stringSetting(key);
}

void UserSettingsStore::setStringSetting(const std::string& key, const std::string& value) {
    m_strings.setStringSetting(key, value);
}

bool UserSettingsStore::commitStringSettings() {
    return m_strings.commitStringSettings();
}

} // namespace F2::services
