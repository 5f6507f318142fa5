#include "engine/base/ProcessValues.h"

namespace F2 {

std::string& currentLanguage() {
    static std::string value = "en";
    return value;
}

std::string& currentLocaleName() {
    static std::string value = "en_US";
    return value;
}

std::string& extraTranslationGroups() {
    static std::string value;
    return value;
}

std::string& monthNameSetting() {
    static std::string value;
    return value;
}

std::vector<std::string> splitTranslationGroups(std::string_view text) {
    static constexpr std::string_view separator = "&groups[]=";
    std::vector<std::string> groups;
    while (!text.empty()) {
        const auto at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!piece.empty())
            groups.emplace_back(piece);
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + separator.size());
    }
    return groups;
}

bool applyLocaleSwitch(std::string_view localeSwitch) {
    if (localeSwitch.size() <= 1)
        return false;
    currentLanguage() = std::string(localeSwitch.substr(0, 2));
    currentLocaleName() = std::string(localeSwitch);
    return true;
}

} // namespace F2
