#pragma once

#include "engine/renderer/Color.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

namespace ui::styles {
class RuleSet;
}

// The values of one theme that the client's own code reads: flags, numbers, colours and the attribute texts
// of the theme's named rules (".<field> { ... }" as "name=value;" items). Read once per theme by
// ThemeManager::loadTheme; a value the theme does not define keeps its default.
struct VozThemeData {
    static constexpr Color opaqueWhite{255, 255, 255, 255};

    std::string name;
    bool isWhiteTheme = false;
    std::string virtualKeyboardStyle;
    std::string backgroundStyle;
    std::string plotBackgroundStyle;
    std::string imageBackgroundStyle;
    bool isPlotBgVisible = false;
    Color backgroundTopColor = opaqueWhite;
    Color backgroundBottomColor = opaqueWhite;
    Color instrumentTopColor = opaqueWhite;
    Color headerColor = opaqueWhite;
    Color panelColor = opaqueWhite;
    Color accent = opaqueWhite;
    // Its red, green and blue are the default highlight of selected text.
    Color textSelection{51, 153, 255, 255};
    Color green = opaqueWhite;
    Color red = opaqueWhite;
    Color white = opaqueWhite;
    Color black = opaqueWhite;
    Color purple = opaqueWhite;
    Color selectedItemBackground = opaqueWhite;
    Color hoverColor = opaqueWhite;
    Color accentGrey = opaqueWhite;
    Color grey = opaqueWhite;
    Color equalGrey = opaqueWhite;
    Color labelColor = opaqueWhite;
    Color labelSolidColor = opaqueWhite;
    Color btnImg = opaqueWhite;
    Color btnImgHover = opaqueWhite;
    Color vipColor = opaqueWhite;
    Color proColor = opaqueWhite;
    Color realBalanceText = opaqueWhite;
    Color greenText = opaqueWhite;
    Color redText = opaqueWhite;
    std::string sidepanelColor;
    Color toolbarColor = opaqueWhite;
    Color greyPanelColor = opaqueWhite;
    Color badgeColor = opaqueWhite;
    Color selectedBadgeColor = opaqueWhite;
    Color whiteLink = opaqueWhite;
    Color whiteLinkSelected = opaqueWhite;
    Color whiteLinkUnderlying = opaqueWhite;
    Color whiteLinkUnderlyingSelected = opaqueWhite;
    Color selectedBright = opaqueWhite;
    std::string statusBarStyle;
    std::string toolframeStyle;
    std::string dropdownStyle;
    Color toolframeAccent = opaqueWhite;
    std::string toolframeShadow;
    std::string toolframeShadowTopStyle;
    std::string tooltipStyle;
    std::string labelStyle;
    std::string solidLabelStyle;
    std::string slimHintStyle;
    std::string hintIconStyle;
    std::string btnIconStyle;
    std::string btnIconLightStyle;
    std::string btnIconWhiteStyle;
    std::string btnIconHollowStyle;
    std::string btnSolidStyle;
    std::string btnHollowStyle;
    std::string btnTextStyle;
    std::string btnDisabledStyle;
    std::string btnDisabledTextStyle;
    std::string btnSolidColorStyle;
    std::string btnSolidHeaderColorStyle;
    std::string btnSolidSelectedStyle;
    std::string btnHollowSelectedStyle;
    std::string btnIconSelectedStyle;
    std::string btnIconWhiteSelectedStyle;
    std::string btnTextSelectedStyle;
    std::string inputStyle;
    std::string separatorStyle;
    std::string separator2Style;
    std::string plottersGridStyle;
    std::string pointSettingsStyle;
    std::string priceMovementMiniIcon;
    bool useColorCurrentValueLabel = false;
    bool drawCandleShadow = false;
    Color plotLineColor = opaqueWhite;
    float plotLineWidth = 0.0f;
    Color plotShadowColor = opaqueWhite;
    Color plotGridLineColor = opaqueWhite;
    Color plotGridLabelColor{};
    Color plotGridSolidLabelColor{};
    std::string plotGridHorizontalLabelsStyle;
    std::string plotGridVerticalLabelsStyle;
    float loadingLineWidth = 0.0f;
    float loadingLineAngle = 0.0f;
    Color loadingLineColor{};
    float sessionBreakLineWidth = 0.0f;
    Color sessionBreakLineColor{};
    Color scrollBackgroundColor = opaqueWhite;
    Color scrollBarColor = opaqueWhite;
    Color scrollBarHighlightColor = opaqueWhite;
    Color dealGradientColor = opaqueWhite;
    Color hiLoBalloon = opaqueWhite;
    Color buyBtnBg = opaqueWhite;
    Color strikeHiddenBg = opaqueWhite;
    Color strikeValue = opaqueWhite;
    Color strikeSelectedBg = opaqueWhite;
    Color strikeSelectedValue = opaqueWhite;
    Color DOPositionPnl = opaqueWhite;
    Color profitIndicatorNegativeMark = opaqueWhite;
    std::vector<Color> chatSenderNameColor;
    // Theme texts by key, filled by ThemeManager::getThemeText.
    std::unordered_map<std::string, std::string> valueCache;
};

// The readers of loadTheme; each leaves the field as it is when the sheet has no such :root variable
// (readThemeStyleText, which reads named rules, always writes).
void readThemeText(ui::styles::RuleSet& sheet, const std::string& key, std::string& field);
void readThemeBool(ui::styles::RuleSet& sheet, const std::string& key, bool& field);
void readThemeNumber(ui::styles::RuleSet& sheet, const std::string& key, float& field);
void readThemeColor(ui::styles::RuleSet& sheet, const std::string& key, Color& field);
void readThemeColorList(ui::styles::RuleSet& sheet, const std::string& key, std::vector<Color>& field);
void readThemeStyleText(ui::styles::RuleSet& sheet, const std::string& key, std::string& field);

// The record of a theme from its sheet; empty when the style sheet has no sheet of that name.
std::shared_ptr<VozThemeData> loadThemeData(const std::string& name);

} // namespace F2
