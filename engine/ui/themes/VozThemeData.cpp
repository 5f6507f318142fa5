#include "engine/ui/themes/VozThemeData.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleContext.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/styles/StyleValue.h"

#include <fmt/format.h>

namespace F2 {

using ui::styles::RuleSet;
using ui::styles::StyleValue;

void readThemeText(RuleSet& sheet, const std::string& key, std::string& field) {
    if (StyleValue* value = sheet.findVariable(key))
        field = value->evaluate(nullptr);
}

void readThemeBool(RuleSet& sheet, const std::string& key, bool& field) {
    if (StyleValue* value = sheet.findVariable(key))
        field = value->evaluate(nullptr) == "true";
}

void readThemeNumber(RuleSet& sheet, const std::string& key, float& field) {
    if (StyleValue* value = sheet.findVariable(key))
        field = stringToFloat(value->evaluate(nullptr).c_str());
}

void readThemeColor(RuleSet& sheet, const std::string& key, Color& field) {
    StyleValue* value = sheet.findVariable(key);
    if (!value)
        return;
    const std::string text = value->hasVar()
                                 ? ui::styles::StyleSheet::instance().getSheetVariable(&sheet, key)
                                 : value->evaluate(nullptr);
    field = parseColorString(text);
}

void readThemeColorList(RuleSet& sheet, const std::string& key, std::vector<Color>& field) {
    for (int i = 0;; ++i) {
        StyleValue* value = sheet.findVariable(fmt::format("{}{}", key, i));
        if (!value)
            return;
        field.push_back(parseColorString(value->evaluate(nullptr)));
    }
}

void readThemeStyleText(RuleSet& sheet, const std::string& key, std::string& field) {
    field = sheet.namedRulesText(nullptr, "." + key);
}

std::shared_ptr<VozThemeData> loadThemeData(const std::string& name) {
    RuleSet* sheet = ui::styles::StyleSheet::instance().findThemeSheet(name);
    if (!sheet)
        return nullptr;
    auto theme = std::make_shared<VozThemeData>();
    VozThemeData& t = *theme;
    t.name = name;
    RuleSet& s = *sheet;
#define ZR_READ(reader, field) reader(s, #field, t.field)
    ZR_READ(readThemeBool, isWhiteTheme);
    ZR_READ(readThemeText, virtualKeyboardStyle);
    ZR_READ(readThemeBool, isPlotBgVisible);
    ZR_READ(readThemeBool, useColorCurrentValueLabel);
    ZR_READ(readThemeBool, drawCandleShadow);
    ZR_READ(readThemeNumber, plotLineWidth);
    ZR_READ(readThemeNumber, loadingLineWidth);
    ZR_READ(readThemeNumber, loadingLineAngle);
    ZR_READ(readThemeNumber, sessionBreakLineWidth);
    ZR_READ(readThemeColor, backgroundTopColor);
    ZR_READ(readThemeColor, backgroundBottomColor);
    ZR_READ(readThemeColor, instrumentTopColor);
    ZR_READ(readThemeColor, headerColor);
    ZR_READ(readThemeColor, panelColor);
    ZR_READ(readThemeColor, accent);
    ZR_READ(readThemeColor, green);
    ZR_READ(readThemeColor, red);
    ZR_READ(readThemeColor, white);
    ZR_READ(readThemeColor, black);
    ZR_READ(readThemeColor, purple);
    ZR_READ(readThemeColor, selectedItemBackground);
    ZR_READ(readThemeColor, hoverColor);
    ZR_READ(readThemeColor, accentGrey);
    ZR_READ(readThemeColor, grey);
    ZR_READ(readThemeColor, equalGrey);
    ZR_READ(readThemeColor, labelColor);
    ZR_READ(readThemeColor, labelSolidColor);
    ZR_READ(readThemeColor, btnImg);
    ZR_READ(readThemeColor, btnImgHover);
    ZR_READ(readThemeColor, vipColor);
    ZR_READ(readThemeColor, proColor);
    ZR_READ(readThemeColor, realBalanceText);
    ZR_READ(readThemeColor, greenText);
    ZR_READ(readThemeColor, redText);
    ZR_READ(readThemeColor, toolbarColor);
    ZR_READ(readThemeColor, greyPanelColor);
    ZR_READ(readThemeColor, badgeColor);
    ZR_READ(readThemeColor, selectedBadgeColor);
    ZR_READ(readThemeColor, whiteLink);
    ZR_READ(readThemeColor, whiteLinkSelected);
    ZR_READ(readThemeColor, whiteLinkUnderlying);
    ZR_READ(readThemeColor, whiteLinkUnderlyingSelected);
    ZR_READ(readThemeColor, selectedBright);
    ZR_READ(readThemeColor, toolframeAccent);
    ZR_READ(readThemeColor, plotLineColor);
    ZR_READ(readThemeColor, plotShadowColor);
    ZR_READ(readThemeColor, plotGridLineColor);
    ZR_READ(readThemeColor, plotGridLabelColor);
    ZR_READ(readThemeColor, plotGridSolidLabelColor);
    ZR_READ(readThemeColor, loadingLineColor);
    ZR_READ(readThemeColor, sessionBreakLineColor);
    ZR_READ(readThemeColor, scrollBackgroundColor);
    ZR_READ(readThemeColor, scrollBarColor);
    ZR_READ(readThemeColor, scrollBarHighlightColor);
    ZR_READ(readThemeColor, dealGradientColor);
    ZR_READ(readThemeColor, hiLoBalloon);
    ZR_READ(readThemeColor, buyBtnBg);
    ZR_READ(readThemeColor, strikeHiddenBg);
    ZR_READ(readThemeColor, strikeValue);
    ZR_READ(readThemeColor, strikeSelectedBg);
    ZR_READ(readThemeColor, strikeSelectedValue);
    ZR_READ(readThemeColor, DOPositionPnl);
    ZR_READ(readThemeColor, profitIndicatorNegativeMark);
    ZR_READ(readThemeColorList, chatSenderNameColor);
    ZR_READ(readThemeStyleText, backgroundStyle);
    ZR_READ(readThemeStyleText, plotBackgroundStyle);
    ZR_READ(readThemeStyleText, imageBackgroundStyle);
    ZR_READ(readThemeStyleText, sidepanelColor);
    ZR_READ(readThemeStyleText, statusBarStyle);
    ZR_READ(readThemeStyleText, toolframeStyle);
    ZR_READ(readThemeStyleText, dropdownStyle);
    ZR_READ(readThemeStyleText, toolframeShadow);
    ZR_READ(readThemeStyleText, toolframeShadowTopStyle);
    ZR_READ(readThemeStyleText, tooltipStyle);
    ZR_READ(readThemeStyleText, labelStyle);
    ZR_READ(readThemeStyleText, solidLabelStyle);
    ZR_READ(readThemeStyleText, slimHintStyle);
    ZR_READ(readThemeStyleText, hintIconStyle);
    ZR_READ(readThemeStyleText, btnIconStyle);
    ZR_READ(readThemeStyleText, btnIconLightStyle);
    ZR_READ(readThemeStyleText, btnIconWhiteStyle);
    ZR_READ(readThemeStyleText, btnIconHollowStyle);
    ZR_READ(readThemeStyleText, btnSolidStyle);
    ZR_READ(readThemeStyleText, btnHollowStyle);
    ZR_READ(readThemeStyleText, btnTextStyle);
    ZR_READ(readThemeStyleText, btnDisabledStyle);
    ZR_READ(readThemeStyleText, btnDisabledTextStyle);
    ZR_READ(readThemeStyleText, btnSolidColorStyle);
    ZR_READ(readThemeStyleText, btnSolidHeaderColorStyle);
    ZR_READ(readThemeStyleText, btnSolidSelectedStyle);
    ZR_READ(readThemeStyleText, btnHollowSelectedStyle);
    ZR_READ(readThemeStyleText, btnIconSelectedStyle);
    ZR_READ(readThemeStyleText, btnIconWhiteSelectedStyle);
    ZR_READ(readThemeStyleText, btnTextSelectedStyle);
    ZR_READ(readThemeStyleText, inputStyle);
    ZR_READ(readThemeStyleText, separatorStyle);
    ZR_READ(readThemeStyleText, separator2Style);
    ZR_READ(readThemeStyleText, plottersGridStyle);
    ZR_READ(readThemeStyleText, pointSettingsStyle);
    ZR_READ(readThemeStyleText, priceMovementMiniIcon);
    ZR_READ(readThemeStyleText, plotGridHorizontalLabelsStyle);
    ZR_READ(readThemeStyleText, plotGridVerticalLabelsStyle);
#undef ZR_READ
    return theme;
}

} // namespace F2
