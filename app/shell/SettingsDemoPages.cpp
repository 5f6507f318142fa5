#include "app/shell/SettingsDemoPage.h"

namespace F2 {

std::vector<std::unique_ptr<SettingsDemoPage>> makeSettingsDemoPages() {
    std::vector<std::unique_ptr<SettingsDemoPage>> pages;
    return pages;
}

} // namespace F2
