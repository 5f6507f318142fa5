#include "engine/ui/layout/ThemeColor.h"

#include "engine/ui/element/UIElement.h"

#include <string>

namespace F2 {

Color themeColor(std::string_view key, Color fallback) {
    const auto& themeText = UIElement::styleHooks().themeText;
    if (!themeText)
        return fallback;
    bool recognised = false;
    const std::string text = themeText(key);
    const Color parsed = parseColorString(text, &recognised);
    return recognised ? parsed : fallback;
}

} // namespace F2
