#include "engine/ui/controls/UICurrencyAmount.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/CurrencyTable.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/themes/ThemeManager.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr const char* kIconAtlasPrefix = "balances:";
constexpr const char* kMeasuredFont = "default";

const bool g_registered = (UICurrencyAmount::registerClass(), true);

UICurrencyAmount* amountOf(UIElement* element) {
    return static_cast<UICurrencyAmount*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

// The height of a capital at the scale, measured with the default font on the renderer's canvas; 0 without
// a canvas.
float capitalHeight(float scale) {
    renderer::Canvas* canvas = MVRenderer::instance()->canvas();
    return canvas ? canvas->measureText(kMeasuredFont, "A", scale).second : 0.0f;
}

} // namespace

UICurrencyAmount::UICurrencyAmount() {
    registerTrackedDrawing<UICurrencyAmount>();
    setTemplateName("currency_amount");
}

UICurrencyAmount::~UICurrencyAmount() = default;

AttributeRegistry& UICurrencyAmount::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "fontScaleAmount", [](E e, V v) { return amountOf(e)->fontScaleAmount = number(v), true; },
            [](E e) { return fmt::format("{}", amountOf(e)->fontScaleAmount); });
        created->registerAttribute(
            "fontScaleCurrency", [](E e, V v) { return amountOf(e)->fontScaleCurrency = number(v), true; },
            [](E e) { return fmt::format("{}", amountOf(e)->fontScaleCurrency); });
        created->registerAttribute(
            "fontAmount", [](E e, V v) { return amountOf(e)->fontAmount = std::string(v), true; },
            [](E e) { return amountOf(e)->fontAmount; });
        created->registerAttribute(
            "fontCurrency", [](E e, V v) { return amountOf(e)->fontCurrency = std::string(v), true; },
            [](E e) { return amountOf(e)->fontCurrency; });
        created->registerAttribute(
            "classCurrency", [](E e, V v) { return amountOf(e)->classCurrency = std::string(v), true; },
            [](E e) { return amountOf(e)->classCurrency; });
        created->registerAttribute(
            "classAmount", [](E e, V v) { return amountOf(e)->classAmount = std::string(v), true; },
            [](E e) { return amountOf(e)->classAmount; });
        created->registerAttribute(
            "spacerSize", [](E e, V v) { return amountOf(e)->spacerSize = number(v), true; },
            [](E e) { return fmt::format("{}", amountOf(e)->spacerSize); });
        return created;
    }();
    return *table;
}

void UICurrencyAmount::registerClass() {
    static const bool done = (registerControlClass<UICurrencyAmount>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UICurrencyAmount::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UICurrencyAmount::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UICurrencyAmount*>(this));
}

void UICurrencyAmount::buildParts() {
    UILayout layout;
    layout.bind("bAmount", m_amount);
    layout.bind("bCurrency", m_currency);
    layout.bind("pCurrencyIcon", m_currencyIcon);
    if (buildControlParts(*this, layout))
        applyFormat();
}

UIElement* UICurrencyAmount::clone() {
    auto* copy = new UICurrencyAmount();
    copy->copyPropertiesFrom(*this);
    copy->fontScaleAmount = fontScaleAmount;
    copy->fontScaleCurrency = fontScaleCurrency;
    copy->spacerSize = spacerSize;
    copy->fontAmount = fontAmount;
    copy->fontCurrency = fontCurrency;
    copy->classAmount = classAmount;
    copy->classCurrency = classCurrency;
    copy->m_amount = findPart<UIButton>(*copy, "bAmount");
    copy->m_currency = findPart<UIButton>(*copy, "bCurrency");
    copy->m_currencyIcon = findPart<UIElement>(*copy, "pCurrencyIcon");
    copy->applyFormat();
    return copy;
}

// The parts always come from the template; without them (an unknown template) there is nothing to format.
void UICurrencyAmount::applyFormat() {
    if (!hasParts())
        return;
    MVRenderer* renderer = MVRenderer::instance();
    m_amount->setFont(renderer->getFont(fontAmount, kFontSize));
    m_currency->setFont(renderer->getFont(fontCurrency, kFontSize));
    setFontScales(fontScaleAmount, fontScaleCurrency);
    ThemeManager* themes = ThemeManager::instance();
    m_amount->setClassString(classAmount);
    themes->applyStyle(m_amount);
    m_currency->setClassString(classCurrency);
    themes->applyStyle(m_currency);
    m_currency->setMarginLeft(spacerSize);
    m_currencyIcon->setMarginLeft(spacerSize);
    themes->applyStyle(this);
}

void UICurrencyAmount::setFontScales(float amountScale, float currencyScale) {
    if (!hasParts())
        return;
    const float amountHeight = capitalHeight(amountScale);
    const float currencyHeight = capitalHeight(currencyScale);
    if (amountHeight > currencyHeight)
        m_currency->setY(amountHeight - currencyHeight);
    else if (currencyHeight > amountHeight)
        m_amount->setY(currencyHeight - amountHeight);
    m_amount->setFontScale(amountScale);
    m_currency->setFontScale(currencyScale);
}

void UICurrencyAmount::setSpacing(float pixels) {
    if (!hasParts())
        return;
    m_currency->setMarginLeft(pixels);
    m_currencyIcon->setMarginLeft(pixels);
}

void UICurrencyAmount::setAmountClass(const std::string& className) {
    if (!m_amount)
        return;
    m_amount->setClassString(className);
    ThemeManager::instance()->applyStyle(m_amount);
}

void UICurrencyAmount::setCurrencyIcon(const std::string& currency) {
    const std::string atlasName = kIconAtlasPrefix + currency;
    const renderer::AtlasManager* atlases = renderer::AtlasManager::current();
    const std::string image =
        atlases && atlases->hasImage(atlasName) ? atlasName : currencyIconImage(currency);
    UIElement::applyStyleText(m_currencyIcon, "bg=" + image);
}

void UICurrencyAmount::setAmountText(const std::string& text, const std::string& currency, bool showIcon) {
    if (!hasParts())
        return;
    m_amount->setText(UString::fromUtf8(text));
    m_currency->setText(UString::fromUtf8(currency));
    setCurrencyIcon(currency);
    m_currency->setVisible(!showIcon && !currency.empty());
    m_currencyIcon->setVisible(showIcon);
}

void UICurrencyAmount::setAmount(double amount, std::uint8_t signOption, const std::string& currency,
                                 bool showIcon) {
    if (!hasParts())
        return;
    bool separate = !currency.empty();
    std::string symbol = currencySymbol(currency);
    if (!symbol.empty()) {
        separate = false;
    } else if (isFiatCurrencyText(currency)) {
        separate = false;
        symbol = currency;
    }
    // A currency shown beside the amount is formatted in the separate (crypto) style, without a symbol.
    const std::string text = formatCurrencySigned(amount, signOption != 0, separate, symbol, false);
    m_amount->setText(UString::fromUtf8(text));
    m_currency->setText(UString::fromUtf8(currency));
    setCurrencyIcon(currency);
    if (showIcon || !separate) {
        m_currency->setVisible(false);
        m_currencyIcon->setVisible(showIcon && separate);
    } else {
        m_currency->setVisible(true);
        m_currencyIcon->setVisible(false);
    }
}

} // namespace F2
