#pragma once

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"

#include <cstdint>
#include <string>

namespace F2 {

// A money amount followed by its currency (markup "currencyAmount", template "currency_amount"): the amount
// label, then the currency as text or the currency's icon. When the two labels' font scales differ, the
// smaller one is moved down so that both texts sit on one baseline.
class UICurrencyAmount : public UIControl {
public:
    static constexpr const char* kTag = "currencyAmount";
    static constexpr float kDefaultFontScale = 0.254f;
    static constexpr float kDefaultSpacer = 4.0f;
    // Fonts are asked for at this size; the labels' font scales make the shown size.
    static constexpr float kFontSize = 62.0f;

    UICurrencyAmount();
    ~UICurrencyAmount() override;
    static void registerClass();
    // "fontScaleAmount", "fontScaleCurrency", "fontAmount", "fontCurrency", "classCurrency", "classAmount",
    // "spacerSize": stored; they take effect at the next applyFormat.
    static AttributeRegistry& attributeTable();

    // An amount already formatted, with the currency code shown as text or, with showIcon, as its icon.
    void setAmountText(const std::string& text, const std::string& currency, bool showIcon);
    // Formats the amount for the currency (with its symbol where it has one) and sets it; a currency
    // without a symbol is shown beside the amount, as text or, with showIcon, as its icon.
    void setAmount(double amount, std::uint8_t signOption, const std::string& currency, bool showIcon);
    // Scales the labels and moves the smaller text down by the difference of the capital heights.
    void setFontScales(float amountScale, float currencyScale);
    // The left margin of the currency label and the icon (the kept spacer size is not changed).
    void setSpacing(float pixels);
    void setAmountClass(const std::string& className);
    // Applies the fonts, scales, classes and spacing to the parts.
    void applyFormat();

    UIButton* amountLabel() const { return m_amount; }
    UIButton* currencyLabel() const { return m_currency; }
    UIElement* currencyIcon() const { return m_currencyIcon; }

    float fontScaleAmount = kDefaultFontScale;
    float fontScaleCurrency = kDefaultFontScale;
    float spacerSize = kDefaultSpacer;
    std::string fontAmount = "default";
    std::string fontCurrency = "default";
    std::string classAmount = "labelSolid";
    std::string classCurrency = "label";

    void buildParts() override;
    // Builds again without removing the children it has.
    void rebuildParts() override { buildParts(); }
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void setCurrencyIcon(const std::string& currency);
    bool hasParts() const { return m_amount && m_currency && m_currencyIcon; }

    UIButton* m_amount = nullptr;        // part "bAmount"
    UIButton* m_currency = nullptr;      // part "bCurrency"
    UIElement* m_currencyIcon = nullptr; // part "pCurrencyIcon"
};

} // namespace F2
