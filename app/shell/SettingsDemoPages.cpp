#include "app/shell/SettingsBlocksPage.h"
#include "app/shell/SettingsCombosPage.h"
#include "app/shell/SettingsDemoPage.h"
#include "app/shell/SettingsInputsPage.h"
#include "app/shell/SettingsTabsPage.h"

namespace F2 {

std::vector<std::unique_ptr<SettingsDemoPage>> makeSettingsDemoPages() {
    std::vector<std::unique_ptr<SettingsDemoPage>> pages;
    pages.push_back(std::make_unique<SettingsTabsPage>());
    pages.push_back(std::make_unique<SettingsCombosPage>());
    pages.push_back(std::make_unique<SettingsBlocksPage>());
    pages.push_back(std::make_unique<SettingsInputsPage>());
    return pages;
}

} // namespace F2
