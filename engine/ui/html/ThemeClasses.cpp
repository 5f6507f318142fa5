#include "engine/ui/html/ThemeClasses.h"

#include "engine/renderer/Color.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/VozThemeData.h"

#include <cmath>
#include <string>

namespace F2::html {

namespace {

std::string colorText(F2::Color color) {
    return "#" + colorToHexRGBA(color.r, color.g, color.b, color.a);
}

// A named style of the theme ("color=...;alpha=...") by its colour and alpha.
std::string styleColorText(const std::string& style) {
    return colorText(parseColorSpec(style));
}

} // namespace

bool applyThemeClasses(CssSelector& selector) {
    return applyThemeClasses(selector, ThemeManager::instance()->currentTheme);
}

bool applyThemeClasses(CssSelector& selector, const std::shared_ptr<VozThemeData>& theme) {
    if (!theme || selector.theme() == theme)
        return false;
    selector.setTheme(theme);
    const VozThemeData& t = *theme;

    F2::Color hover = t.accent;
    hover.a = static_cast<std::uint8_t>(std::floor(static_cast<float>(t.accent.a) * 0.8f + 0.5f));
    const std::string solidLabel = styleColorText(t.solidLabelStyle);
    const std::string lightPurple =
        ui::styles::StyleSheet::instance().getThemeVariable(t.name, "lightPurpleColor");

    const auto color = [&selector](const char* name, const std::string& value) {
        addCssClass(selector, name, {{"color", value}});
    };
    color("root", solidLabel);
    addCssClass(selector, "a", {{"color", colorText(t.accent)}, {"text-decoration", "none"}});
    addCssClass(selector, "a:hover", {{"color", colorText(hover)}, {"text-decoration", "none"}});
    addCssClass(selector, "ul", {{"margin", "0"}, {"padding-left", "10px"}});
    addCssClass(selector, "ol", {{"margin", "0"}, {"padding-left", "10px"}});
    addCssClass(selector, "li", {{"margin", "0.6em 0 0.6em 0"}});
    addCssClass(selector, "p", {{"margin", "0.6em 0 0.6em 0"}});
    color("label", styleColorText(t.labelStyle));
    color("labelSolid", colorText(t.labelColor));
    color("red", colorText(t.red));
    color("redtext", colorText(t.redText));
    color("green_text", colorText(t.greenText));
    color("purple", colorText(t.purple));
    color("accent", colorText(t.accent));
    color("slim_hint", styleColorText(t.slimHintStyle));
    color("light_purple", lightPurple);

    selector.setSpinnerEnabled(true);
    selector.setSpinnerColor(solidLabel);
    return true;
}

} // namespace F2::html
