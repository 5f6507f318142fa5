#include "engine/ui/html/SelectionColor.h"

#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/VozThemeData.h"

namespace F2::html {

F2::Color selectionColor() {
    constexpr std::uint8_t kAlpha = 128;
    const auto& theme = ThemeManager::instance()->currentTheme;
    if (!theme)
        return {0, 0, 0, kAlpha};
    return {theme->accent.r, theme->accent.g, theme->accent.b, kAlpha};
}

} // namespace F2::html
