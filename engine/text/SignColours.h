#pragma once

// Green for positive, red for negative, neutral for zero: as theme colours or style class names.
// Also the localisation keys of asset-category captions. UI thread.

#include "engine/text/UString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace F2 {

// A 32-bit colour value as the theme stores it.
using ThemeColour = std::uint32_t;
// Answers the current theme's colour for a theme key ("green", "red", "white", "grey",
// "labelColor", "greenText", "redText"). The theme manager installs it; without one colours are 0.
using ThemeColourLookup = std::function<ThemeColour(std::string_view key)>;
void setThemeColourLookup(ThemeColourLookup lookup);
ThemeColour themeColour(std::string_view key);

// NaN, and values from -0.005 up that round to zero at `decimals`, pick `zero`; values below
// -0.005 pick `negative`; the rest `positive`.
std::string pickBySign(double value, const std::string& positive, const std::string& negative,
                       const std::string& zero, int decimals);
// "green_text", "red_text" or "label".
std::string textStyleForSign(double value, int decimals);
// "green", "red" or the neutral class, at 2 decimals.
std::string colorClassForSign(double value, const std::string& neutral);
// Neutral ("grey" with altNeutral, else "labelColor") for NaN and |value| <= tolerance.
ThemeColour colorForSign(double value, bool altNeutral, double tolerance);
// "greenText", "redText", or neutral ("white" with altNeutral, else "labelColor").
ThemeColour profitValueColor(double value, bool altNeutral);
// Neutral up to 0, "greenText" above 100, "redText" otherwise (NaN included).
ThemeColour colorAgainstHundred(double value, bool altNeutral);

// "cat_" + the name in ASCII lower case.
std::string categoryKey(std::string name);
// "desktop.choose.cat_<name>[_single]", or the other-category key when the tables lack it.
std::string categoryCaptionKey(const std::string& name, bool single);
std::string otherCategoryKey();

// Element is a UI element with setText(UString).
template <class Element> void setTextUtf8(Element* element, const std::string& text) {
    if (element) {
        element->setText(UString::fromUtf8(text));
    }
}

} // namespace F2
