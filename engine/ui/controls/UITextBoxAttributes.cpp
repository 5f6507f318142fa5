// The text box's class registration, markup attributes, input kinds, hint, focus background, copy and dump.
#include "engine/base/Logger.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/EmailValidator.h"
#include "engine/ui/controls/NumericValidator.h"
#include "engine/ui/controls/PhoneValidator.h"
#include "engine/ui/controls/TextInputMask.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/Validation.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

namespace {

const bool g_registered = (UITextBox::registerClass(), true);

std::string colorText(Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

UITextBox* boxOf(UIElement* element) {
    return static_cast<UITextBox*>(element);
}

} // namespace

// The attribute functions reach the box's members.
struct TextBoxAttributes {
    static void registerAll(AttributeRegistry& table) {
        using E = UIElement*;
        using V = std::string_view;
        table.registerAttribute(
            "hint", [](E e, V v) { return boxOf(e)->m_hint = UString::fromUtf8(std::string(v)), true; },
            [](E e) { return boxOf(e)->m_hint.toUtf8(); });
        table.registerAttribute(
            "hintLoc", [](E e, V v) { return boxOf(e)->m_hintKey = std::string(v), true; },
            [](E e) { return boxOf(e)->m_hintKey; });
        table.registerAttribute(
            "textColor", [](E e, V v) { return boxOf(e)->m_textColor = parseCssColor(v), true; },
            [](E e) { return colorText(boxOf(e)->m_textColor); });
        table.registerAttribute(
            "focusTextColor", [](E e, V v) { return boxOf(e)->m_focusTextColor = parseCssColor(v), true; },
            [](E e) { return colorText(boxOf(e)->effectiveFocusTextColor()); });
        table.registerAttribute(
            "placeholderColor",
            [](E e, V v) { return boxOf(e)->m_placeholderColor = parseCssColor(v), true; },
            [](E e) { return colorText(boxOf(e)->effectivePlaceholderColor()); });
        table.registerAttribute(
            "focusPlaceholderColor",
            [](E e, V v) { return boxOf(e)->m_focusPlaceholderColor = parseCssColor(v), true; },
            [](E e) { return colorText(boxOf(e)->effectiveFocusPlaceholderColor()); });
        table.registerAttribute(
            "cursorColor", [](E e, V v) { return boxOf(e)->m_cursorColor = parseCssColor(v), true; },
            [](E e) { return colorText(boxOf(e)->m_cursorColor); });
        table.registerAttribute(
            "type", [](E e, V v) { return boxOf(e)->setTypeAttribute(v), true; },
            [](E) { return std::string(); });
        table.registerAttribute(
            "isNumeric", [](E e, V v) { return boxOf(e)->m_isNumeric = stringToBool(v), true; },
            [](E e) { return boolText(boxOf(e)->isNumeric()); });
        table.registerAttribute(
            "selectOnFocus", [](E e, V v) { return boxOf(e)->m_selectOnFocus = v == "true", true; },
            [](E e) { return boolText(boxOf(e)->m_selectOnFocus); });
        table.registerAttribute(
            "focusBg", [](E e, V v) { return boxOf(e)->setFocusBackground(std::string(v)), true; },
            [](E e) { return boxOf(e)->m_focusBackgroundName; });
        table.registerAttribute(
            "focusAlpha",
            [](E e, V v) { return boxOf(e)->m_focusAlpha = stringToFloat(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", boxOf(e)->m_focusAlpha.value_or(e->alpha())); });
        table.registerAttribute(
            "maxLength",
            [](E e, V v) {
                boxOf(e)->m_maxLength =
                    static_cast<std::uint32_t>(std::strtoul(std::string(v).c_str(), nullptr, 10));
                return true;
            },
            [](E e) { return fmt::format("{}", boxOf(e)->m_maxLength); });
        table.registerAttribute(
            "virtualKeyboard", [](E e, V v) { return boxOf(e)->m_virtualKeyboard = stringToBool(v), true; },
            [](E e) { return boolText(boxOf(e)->m_virtualKeyboard); });
        table.registerAttribute(
            "isEditable", [](E e, V v) { return boxOf(e)->m_isEditable = stringToBool(v), true; },
            [](E e) { return boolText(boxOf(e)->m_isEditable); });
    }
};

// --- Registration
// ----------------------------------------------------------------------------------------------

AttributeRegistry& UITextBox::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->fallbackSetter = &AttributeRegistry::setOnElement;
        created->fallbackGetter = &AttributeRegistry::getFromElement;
        TextBoxAttributes::registerAll(*created);
        return created;
    }();
    return *table;
}

void UITextBox::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UITextBox>("textbox");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        UIBuilder::registerElement("textbox", [] { return static_cast<UIElement*>(new UITextBox()); });
        return true;
    }();
    (void)done;
    (void)g_registered;
}

bool UITextBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UITextBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UITextBox*>(this));
}

// --- Input kinds
// -----------------------------------------------------------------------------------------------

void UITextBox::setInputType(TextBoxInputType type) {
    using namespace validation;
    if (type == TextBoxInputType::Text || type == TextBoxInputType::Password) {
        m_preprocessor.reset();
        m_validator.reset();
    }
    switch (type) {
    case TextBoxInputType::Text:
        m_flowMode = FlowNone;
        break;
    case TextBoxInputType::Numeric:
        m_preprocessor = makeTrimPreprocessor();
        m_validator = std::make_shared<validators::NumericValidator>(0);
        break;
    case TextBoxInputType::Fractional:
        m_preprocessor =
            makePreprocessorChain(makeTrimPreprocessor(), makeUnifyDecimalSeparatorPreprocessor());
        m_validator = std::make_shared<validators::NumericValidator>(255);
        break;
    case TextBoxInputType::Email:
        m_preprocessor = makeTrimPreprocessor();
        m_validator = std::make_shared<validators::EmailValidator>();
        break;
    case TextBoxInputType::Phone:
    case TextBoxInputType::PhoneLocal:
        m_preprocessor = makeTrimPreprocessor();
        m_validator = std::make_shared<validators::PhoneValidator>(type == TextBoxInputType::PhoneLocal);
        break;
    case TextBoxInputType::Password:
        m_flowMode = FlowNone;
        setPassword(true);
        return;
    default:
        return;
    }
    if (type != TextBoxInputType::Text) {
        m_flowMode = FlowPreprocessValidate;
        setPassword(false);
    }
}

void UITextBox::setTypeAttribute(std::string_view value) {
    using namespace validation;
    m_flowMode = FlowNone;
    m_preprocessor.reset();
    m_validator.reset();
    static constexpr std::string_view kPlaces = "numeric.";
    if (value == "numeric" || value == "fractional") {
        setInputType(value == "numeric" ? TextBoxInputType::Numeric : TextBoxInputType::Fractional);
        m_isNumeric = true;
    } else if (value == "email") {
        setInputType(TextBoxInputType::Email);
        m_isNumeric = false;
    } else if (value == "phone" || value == "phone_local") {
        setInputType(value == "phone" ? TextBoxInputType::Phone : TextBoxInputType::PhoneLocal);
    } else if (value == "password") {
        setPassword(true);
        m_isNumeric = false;
    } else if (value == kPlaces) {
        getLogger().warn("Wrong textbox type: fractional length not set");
    } else if (value.substr(0, kPlaces.size()) == kPlaces) {
        std::string_view places = value.substr(kPlaces.size());
        const bool signed_ = !places.empty() && places.front() == '+';
        if (signed_)
            places.remove_prefix(1);
        const auto digits = static_cast<std::uint8_t>(std::atoi(std::string(places).c_str()));
        m_preprocessor =
            makePreprocessorChain(makeUnifyDecimalSeparatorPreprocessor(), makeTrimPreprocessor());
        m_validator = std::make_shared<validators::NumericValidator>(digits, false, signed_);
        m_flowMode = FlowPreprocessValidate;
        setPassword(false);
        m_isNumeric = true;
    } else if (value != "text") {
        getLogger().warn("Unknown textbox type: {}", value);
    }
}

// --- Hint and focus background
// ---------------------------------------------------------------------------------

void UITextBox::setHint(const std::string& hint) {
    invalidateDrawing();
    MVLocalization& localization = MVLocalization::instance();
    if (localization.hasKey(hint))
        m_hintKey = hint;
    else
        m_hint = UString::fromUtf8(hint);
    if (!m_hintKey.empty())
        m_hint = UString::fromUtf8(localization.translate(m_hintKey));
    if (!m_hint.isEmpty())
        placeholderLayout().setTextCopy(m_hint);
    if (m_placeholderLayout)
        m_placeholderLayout->update();
}

std::string UITextBox::hintText() {
    if (!m_hintKey.empty())
        return m_hintKey;
    if (m_placeholderLayout)
        return m_placeholderLayout->text().toUtf8();
    return {};
}

void UITextBox::setFocusBackground(const std::string& name) {
    invalidateDrawing();
    m_focusBackground = nullptr;
    if (!name.empty()) {
        if (renderer::AtlasManager* atlas = renderer::AtlasManager::current())
            m_focusBackground = atlas->getImage(name);
    }
    m_focusBackgroundName = name;
}

// --- Copy and dump
// ---------------------------------------------------------------------------------------------

UIElement* UITextBox::clone() {
    auto* copy = new UITextBox();
    copy->copyPropertiesFrom(*this);
    return copy;
}

void UITextBox::copyPropertiesFrom(UITextBox& other) {
    UIElement::copyPropertiesFrom(other);
    m_focusBackground = other.m_focusBackground;
    m_focusBackgroundName = other.m_focusBackgroundName;
    m_focusAlpha = other.m_focusAlpha;
    m_focusTextColor = other.m_focusTextColor;
    m_placeholderColor = other.m_placeholderColor;
    m_focusPlaceholderColor = other.m_focusPlaceholderColor;
    m_hint = other.m_hint;
    m_hintKey = other.m_hintKey;
    m_fitFontSize = other.m_fitFontSize;
    m_caret = other.m_caret;
    m_preferredX = other.m_preferredX;
    m_textColor = other.m_textColor;
    m_cursorColor = other.m_cursorColor;
    m_compositionText = other.m_compositionText;
    m_selectionExtent = other.m_selectionExtent;
    m_maskCharacter = other.m_maskCharacter;
    m_selectOnFocus = other.m_selectOnFocus;
    m_lastEditTime = other.m_lastEditTime;
    m_undoText = other.m_undoText;
    m_undoCaret = other.m_undoCaret;
    m_undoKind = other.m_undoKind;
    m_undoArmed = other.m_undoArmed;
    m_codePoints = other.m_codePoints;
    m_text = other.m_text;
    m_isNumeric = other.m_isNumeric;
    m_capsLockIndicatorName = other.m_capsLockIndicatorName;
    m_password = other.m_password;
    if (other.m_placeholderLayout) {
        placeholderLayout().assign(*other.m_placeholderLayout);
        placeholderLayout().setTextCopy(other.m_placeholderLayout->text());
    }
}

void UITextBox::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    if (m_placeholderLayout && !m_placeholderLayout->text().isEmpty())
        builder.addString("placeholder", m_placeholderLayout->text().toUtf8());
    const UString shown = displayedText();
    if (!shown.isEmpty() && !(shown == m_text))
        builder.addString("visibleText", shown.toUtf8());
}

} // namespace F2
