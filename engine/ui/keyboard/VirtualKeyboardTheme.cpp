// Key colours from the current theme: three palettes of four key states, times the factors each key holds
// for the theme's keyboard style.
#include "engine/renderer/Color.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/themes/VozThemeData.h"

#include <algorithm>

namespace F2 {

namespace {

std::uint8_t scaled(std::uint8_t channel, float factor) {
    const float product = static_cast<float>(channel) * factor;
    if (!(product > 0.0f))
        return 0;
    if (product > 255.0f)
        return 255;
    return static_cast<std::uint8_t>(product);
}

float factorOf(const std::unordered_map<std::string, float>& factors, const std::string& style) {
    const auto found = factors.find(style);
    return found == factors.end() ? 1.0f : found->second;
}

} // namespace

std::array<Color, 12> VirtualKeyboard::themePalette(const VozThemeData& theme, int index) {
    const bool labels = index == 1;
    const std::string& normal = labels ? theme.btnTextStyle : theme.btnSolidStyle;
    const std::string& disabled = labels ? theme.btnDisabledTextStyle : theme.btnDisabledStyle;
    const std::string& highlighted = labels ? theme.btnTextSelectedStyle : theme.btnHollowStyle;
    const Color highlight = parseColorSpec(highlighted);
    return {parseColorSpec(normal),
            parseColorSpec(disabled),
            highlight,
            highlight,
            theme.accent,
            theme.hoverColor,
            theme.accent,
            theme.accent,
            theme.white,
            theme.accentGrey,
            theme.white,
            theme.white};
}

void VirtualKeyboard::applyTheme(const VozThemeData* theme) {
    if (!theme)
        return;
    const std::array<Color, 12> palettes[2] = {themePalette(*theme, 0), themePalette(*theme, 1)};
    const std::string& requested = theme->virtualKeyboardStyle;
    const std::string style = requested == "dark" || requested == "light" ? requested : "normal";
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            ColorSet* sets[2] = {&key.background, &key.text};
            for (int part = 0; part < 2; ++part) {
                ColorSet& set = *sets[part];
                for (int s = 0; s < 4; ++s) {
                    StateColor& state = set.states[s];
                    const int group = std::clamp(state.group, 0, 2);
                    const Color c = palettes[part][static_cast<std::size_t>(group * 4 + s)];
                    const float rgb = factorOf(state.rgbFactor, style);
                    const float alpha = factorOf(state.alphaFactor, style);
                    *state.colour =
                        Color{scaled(c.r, rgb), scaled(c.g, rgb), scaled(c.b, rgb), scaled(c.a, alpha)};
                }
                *set.current = *set.states[key.visualState].colour;
                set.progress = -1.0f;
            }
        }
    }
    const Color top = theme->backgroundTopColor;
    *m_backgroundColor = Color{top.r, top.g, top.b, 255};
}

} // namespace F2
