#include "engine/text/SignColours.h"

#include "engine/text/MVLocalization.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringUtils.h"

#include <cmath>
#include <limits>
#include <utility>

namespace F2 {
namespace {

constexpr double kNegativeBound = -0.005;

ThemeColourLookup& colourLookup() {
    static ThemeColourLookup lookup;
    return lookup;
}

bool roundsToZero(double value, int decimals) {
    return std::isnan(value) || (value >= kNegativeBound &&
                                 roundToDecimals(value, decimals) <= std::numeric_limits<double>::epsilon());
}

ThemeColour neutralColour(bool altNeutral, const char* alternative) {
    return themeColour(altNeutral ? alternative : "labelColor");
}

} // namespace

void setThemeColourLookup(ThemeColourLookup lookup) {
    colourLookup() = std::move(lookup);
}

ThemeColour themeColour(std::string_view key) {
    return colourLookup() ? colourLookup()(key) : 0;
}

std::string pickBySign(double value, const std::string& positive, const std::string& negative,
                       const std::string& zero, int decimals) {
    if (roundsToZero(value, decimals)) {
        return zero;
    }
    return value < kNegativeBound ? negative : positive;
}

std::string textStyleForSign(double value, int decimals) {
    return pickBySign(value, "green_text", "red_text", "label", decimals);
}

std::string colorClassForSign(double value, const std::string& neutral) {
    return pickBySign(value, "green", "red", neutral, 2);
}

ThemeColour colorForSign(double value, bool altNeutral, double tolerance) {
    if (std::isnan(value) || std::fabs(value) <= tolerance) {
        return neutralColour(altNeutral, "grey");
    }
    return themeColour(value > 0 ? "green" : "red");
}

ThemeColour profitValueColor(double value, bool altNeutral) {
    if (std::isnan(value)) {
        return neutralColour(altNeutral, "white");
    }
    if (value < kNegativeBound) {
        return themeColour("redText");
    }
    return roundToDecimals(value, 2) > std::numeric_limits<double>::epsilon()
               ? themeColour("greenText")
               : neutralColour(altNeutral, "white");
}

ThemeColour colorAgainstHundred(double value, bool altNeutral) {
    if (value <= 0) {
        return neutralColour(altNeutral, "grey");
    }
    return themeColour(value > 100 ? "greenText" : "redText");
}

std::string categoryKey(std::string name) {
    toLowerInPlace(name);
    return "cat_" + name;
}

std::string categoryCaptionKey(const std::string& name, bool single) {
    std::string key = "desktop.choose." + categoryKey(name);
    if (single) {
        key += "_single";
    }
    return MVLocalization::instance().hasKey(key) ? key : otherCategoryKey();
}

std::string otherCategoryKey() {
    return "desktop.choose.cat_other";
}

} // namespace F2
