#include "engine/ui/traderoom/UISpinBox.h"

#include "engine/base/Logger.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/Validation.h"
#include "engine/ui/traderoom/FractionalValidator.h"
#include "engine/ui/traderoom/IntegerValidator.h"
#include "engine/ui/widgets/Hints.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

using dvcalc::BigDecimal;
using dvcalc::CompareResult;
using dvcalc::RoundingMode;

constexpr int kDefaultDecimals = 6;
constexpr const char* kFractionalPrefix = "numeric.";
constexpr const char* kIntegerPrefix = "numeric";

UISpinBox* spinOf(UIElement* element) {
    return static_cast<UISpinBox*>(element);
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

BigDecimal parsed(std::string_view text) {
    return BigDecimal::fromString(std::string(text).c_str());
}

bool isAboveZero(const BigDecimal& value) {
    return value.compare(BigDecimal(0)) == CompareResult::Greater;
}

std::uint8_t digitCount(const std::string& text) {
    return static_cast<std::uint8_t>(std::clamp(std::atoi(text.c_str()), 0, 255));
}

} // namespace

UISpinBox::UISpinBox()
    : m_step(BigDecimal::fromDouble(0.1, kDefaultDecimals, RoundingMode::HalfAwayFromZero))
    , m_minimum(BigDecimal::fromDouble(-1000000.0, kDefaultDecimals, RoundingMode::HalfAwayFromZero))
    , m_maximum(BigDecimal::fromDouble(1000000.0, kDefaultDecimals, RoundingMode::HalfAwayFromZero))
    , m_current(m_minimum) {
    registerTrackedDrawing<UISpinBox>();
    setTemplateName(kTemplate);
}

UISpinBox::~UISpinBox() {
    if (m_valueTextBox && m_valueTextBox->hasFocus()) {
        m_valueTextBox->events().focusOut.remove(kHandlerKey);
        m_valueTextBox->removeFocus();
    }
    hideRangeError();
}

AttributeRegistry& UISpinBox::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "change_step", [](E e, V v) { return spinOf(e)->setStep(v), true; },
            [](E e) { return spinOf(e)->step().toString(); });
        created->registerAttribute(
            "min_value", [](E e, V v) { return spinOf(e)->setMinimum(parsed(v)), true; },
            [](E e) { return spinOf(e)->minimumText(); });
        created->registerAttribute(
            "max_value", [](E e, V v) { return spinOf(e)->setMaximum(parsed(v)), true; },
            [](E e) { return spinOf(e)->maximumText(); });
        created->registerAttribute(
            "type", [](E e, V v) { return spinOf(e)->setType(std::string(v)), true; },
            [](E e) { return spinOf(e)->type(); });
        created->registerAttribute(
            "show_error_tooltip",
            [](E e, V v) { return spinOf(e)->setShowErrorTooltip(stringToBool(v)), true; },
            [](E e) { return boolText(spinOf(e)->showErrorTooltip()); });
        created->registerAttribute(
            "round_to_step", [](E e, V v) { return spinOf(e)->setRoundToStep(stringToBool(v)), true; },
            [](E e) { return boolText(spinOf(e)->roundToStep()); });
        created->registerAttribute(
            "specialValue", [](E e, V v) { return spinOf(e)->setSpecialValue(std::string(v)), true; },
            [](E e) { return spinOf(e)->specialValue(); });
        return created;
    }();
    return *table;
}

void UISpinBox::registerClass() {
    static const bool done = (registerControlClass<UISpinBox>(kTag, attributeTable(), true), true);
    (void)done;
}

bool UISpinBox::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UISpinBox::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UISpinBox*>(this));
}

BasicHandlerList<UIElement*>& UISpinBox::lazy(std::unique_ptr<BasicHandlerList<UIElement*>>& list) {
    if (!list)
        list = std::make_unique<BasicHandlerList<UIElement*>>();
    return *list;
}

// --- Building
// ---------------------------------------------------------------------------------------------------

void UISpinBox::buildParts() {
    UILayout layout;
    layout.bind("tbValue", m_valueTextBox);
    layout.bind("bUp", m_upButton);
    layout.bind("bDown", m_downButton);
    if (!buildControlParts(*this, layout) || !m_valueTextBox)
        return;
    applyType();
    if (!acceptStep(m_step)) {
        // One unit of the last decimal shown: the smallest step the box can show.
        m_step = BigDecimal(dvcalc::BigInteger::fromInt64(1), -static_cast<std::int32_t>(m_decimals));
        getLogger().error("The spin box steps by {} instead", m_step.toString());
    }
    m_minimum = truncated(m_minimum);
    m_maximum = truncated(m_maximum);
    for (auto [button, up] : {std::pair{m_upButton, true}, std::pair{m_downButton, false}}) {
        if (!button)
            continue;
        button->events().click.setKeyed(
            kHandlerKey, [this, up](UIElement* clicked) { return stepButtonClicked(clicked, up); });
        m_valueTextBox->installKeyboardHandlers({button});
    }
    UIElement::EventHandlers& box = m_valueTextBox->events();
    box.keyPress.setKeyed(kHandlerKey, [this](UIElement*, int key) { return onKey(key); });
    box.focusIn.setKeyed(kHandlerKey, [this] {
        if (EventHandlers* own = eventsIfAny())
            own->focusIn.invoke();
        if (specialStandsForMinimum())
            m_valueTextBox->setText(UString());
        return false;
    });
    box.focusOut.setKeyed(kHandlerKey, [this] {
        if (EventHandlers* own = eventsIfAny())
            own->focusOut.invoke();
        hideRangeError();
        fixValue();
        showSpecialValueIfAtMinimum();
        return false;
    });
    setValue(BigDecimal(m_minimum));
    showSpecialValueIfAtMinimum();
    m_connections.push_back(
        m_valueTextBox->textChanged.connect([this](const std::string&) { onTextChanged(); }));
    m_connections.push_back(m_valueTextBox->editingFinished.connect([this] { onCommit(); }));
}

void UISpinBox::applyType() {
    if (m_type.empty() || !m_valueTextBox)
        return;
    const UString special = UString::fromUtf8(m_specialValue);
    if (startsWith(m_type, kFractionalPrefix)) {
        std::string rest = m_type.substr(8);
        const bool sign = !rest.empty() && rest.front() == '+';
        if (sign)
            rest.erase(0, 1);
        const std::vector<std::string> parts = splitStringByChar(rest, '.');
        const std::uint8_t integerDigits = parts.size() >= 2 ? digitCount(parts[0]) : 0;
        const std::uint8_t decimals =
            parts.size() >= 2 ? digitCount(parts[1]) : digitCount(parts.empty() ? "" : parts[0]);
        m_valueTextBox->setPreprocessor(validation::makeUnifyDecimalSeparatorPreprocessor());
        m_valueTextBox->setValidator(std::make_shared<SpinBoxValidation::FractionalValidator>(
            integerDigits, decimals, false, sign, special));
        m_decimals = decimals;
    } else if (startsWith(m_type, kIntegerPrefix)) {
        bool sign = false;
        std::uint8_t digits = 0;
        if (m_type.size() > 7) {
            sign = m_type[7] == '+';
            digits = digitCount(m_type.substr(sign ? 8 : 7));
        }
        m_valueTextBox->setPreprocessor(nullptr);
        m_valueTextBox->setValidator(
            std::make_shared<SpinBoxValidation::IntegerValidator>(digits, sign, special));
        m_decimals = 0;
    } else {
        return;
    }
    m_valueTextBox->setFlowMode(UITextBox::FlowPreprocessValidate);
    m_valueTextBox->setPassword(false);
    m_valueTextBox->setKeyboardType(UITextBox::KindNumeric);
    m_valueTextBox->setNumericFlag(true);
}

// --- Values
// ----------------------------------------------------------------------------------------------------

BigDecimal UISpinBox::truncated(BigDecimal value) const {
    const std::int32_t exponent = -static_cast<std::int32_t>(m_decimals);
    if (!value.isSpecial() && value.exponent() < exponent)
        value.rescale(exponent, RoundingMode::TowardZero);
    return value;
}

// Also at 0 decimals: a finer step would step to amounts the box cannot show.
bool UISpinBox::acceptStep(BigDecimal step) {
    if (m_valueTextBox)
        step = truncated(std::move(step));
    if (!isAboveZero(step)) {
        getLogger().error("The spin box refuses the step {}: a step must be above 0 at {} decimals",
                          step.toString(), m_decimals);
        return false;
    }
    m_step = std::move(step);
    return true;
}

bool UISpinBox::setStep(const BigDecimal& step) {
    return acceptStep(step);
}

bool UISpinBox::setStep(std::string_view text) {
    return acceptStep(parsed(text));
}

void UISpinBox::setMinimum(const BigDecimal& minimum) {
    m_minimum = m_valueTextBox ? truncated(minimum) : minimum;
    fixValue();
}

void UISpinBox::setMaximum(const BigDecimal& maximum) {
    m_maximum = m_valueTextBox ? truncated(maximum) : maximum;
    fixValue();
}

void UISpinBox::setType(std::string type) {
    m_type = std::move(type);
    applyType();
}

void UISpinBox::setSpecialValue(std::string text) {
    const bool changed = text != m_specialValue;
    m_specialValue = std::move(text);
    if (m_valueTextBox && changed)
        applyType();
}

void UISpinBox::setShowErrorTooltip(bool show) {
    m_showErrorTooltip = show;
    hideRangeError();
}

BigDecimal UISpinBox::value() const {
    if (!m_valueTextBox)
        return m_current;
    if (textShowsSpecialValue())
        return m_minimum;
    return BigDecimal::fromString(m_valueTextBox->text().c_str());
}

std::string UISpinBox::text() {
    return m_valueTextBox ? m_valueTextBox->text() : std::string();
}

UISpinBox::RangeCheck UISpinBox::rangeCheck(const BigDecimal& value) const {
    if (value.compare(m_minimum) == CompareResult::Less)
        return BelowMinimum;
    if (value.compare(m_maximum) == CompareResult::Greater)
        return AboveMaximum;
    return InRange;
}

std::string UISpinBox::textOf(const BigDecimal& value) const {
    return m_exactText ? value.toString() : doubleToFixed(value.toDouble(), m_decimals);
}

void UISpinBox::showValue(const BigDecimal& value, bool animate) {
    if (!m_valueTextBox)
        return;
    const UString text = UString::fromUtf8(textOf(value));
    if (animate)
        m_valueTextBox->setTextAnimated(text, kTextAnimationKind, kTextAnimationMs);
    else
        m_valueTextBox->setText(text);
}

// Beyond the range the bound the box shows is what is kept and announced.
void UISpinBox::setValue(const BigDecimal& value, bool animate) {
    switch (rangeCheck(value)) {
    case BelowMinimum:
        m_current = m_minimum;
        break;
    case AboveMaximum:
        m_current = m_maximum;
        break;
    case InRange:
        m_current = truncated(value);
        break;
    }
    showValue(m_current, animate);
    valueCommitted.emit(m_current);
}

bool UISpinBox::textShowsSpecialValue() const {
    if (m_specialValue.empty() || !m_valueTextBox)
        return false;
    const std::string shown = m_valueTextBox->text();
    return shown.empty() || shown == m_specialValue;
}

bool UISpinBox::specialStandsForMinimum() const {
    return !m_specialValue.empty() &&
           (m_current.compare(m_minimum) == CompareResult::Equal || textShowsSpecialValue());
}

bool UISpinBox::showsSpecialValue() const {
    return specialStandsForMinimum();
}

bool UISpinBox::fixValue() {
    if (specialStandsForMinimum())
        return true;
    if (!m_valueTextBox) {
        switch (rangeCheck(m_current)) {
        case AboveMaximum:
            m_current = m_maximum;
            return false;
        case BelowMinimum:
            m_current = m_minimum;
            return false;
        case InRange:
            return true;
        }
    }
    if (m_valueTextBox->text().empty()) {
        setValue(m_minimum);
        return false;
    }
    switch (rangeCheck(value())) {
    case AboveMaximum:
        setValue(m_maximum);
        return false;
    case BelowMinimum:
        setValue(m_minimum);
        return false;
    case InRange:
        return true;
    }
    return true;
}

void UISpinBox::showSpecialValueIfAtMinimum() {
    if (m_valueTextBox && specialStandsForMinimum())
        m_valueTextBox->setText(UString::fromUtf8(m_specialValue));
}

// --- Editing
// ---------------------------------------------------------------------------------------------------

void UISpinBox::startEditing() {
    if (m_valueTextBox && m_valueTextBox->isVisible())
        m_valueTextBox->setFocus();
}

bool UISpinBox::isEditing() const {
    return m_valueTextBox && m_valueTextBox->hasFocus();
}

void UISpinBox::finishEditing() {
    if (!m_valueTextBox)
        return;
    if (m_valueTextBox->hasFocus()) {
        m_valueTextBox->removeFocus();
        return;
    }
    hideRangeError();
    fixValue();
    showSpecialValueIfAtMinimum();
}

void UISpinBox::clear() {
    if (!m_valueTextBox)
        return;
    m_valueTextBox->setText(UString());
    fixValue();
    showSpecialValueIfAtMinimum();
    onCommit();
}

void UISpinBox::onTextChanged() {
    m_current = value();
    valueEdited.emit(m_current);
    if (!m_showErrorTooltip)
        return;
    if (m_valueTextBox->text().empty()) {
        showRangeError(BelowMinimum);
        return;
    }
    const RangeCheck kind = rangeCheck(m_current);
    if (kind == InRange)
        hideRangeError();
    else
        showRangeError(kind);
}

// A text beyond the range has been replaced by its bound (and announced) before anything is committed.
void UISpinBox::onCommit() {
    const bool kept = fixValue();
    m_enterCommit = kept;
    if (!kept)
        return;
    m_current = value();
    valueCommitted.emit(m_current);
}

void UISpinBox::validateAndShowRangeError() {
    const RangeCheck kind = rangeCheck(value());
    if (kind == InRange)
        hideRangeError();
    else
        showRangeError(kind);
}

// --- Stepping
// --------------------------------------------------------------------------------------------------

BigDecimal UISpinBox::steppedValue(bool up) const {
    const std::string shown = m_valueTextBox ? m_valueTextBox->text() : textOf(m_current);
    BigDecimal base = m_minimum;
    if (up && specialStandsForMinimum()) {
        // The special text stands for the minimum: the step goes from there.
    } else if (shown.empty()) {
        return m_minimum;
    } else {
        base = BigDecimal::fromString(shown.c_str());
    }
    if (m_roundToStep) {
        BigDecimal multiples = base;
        multiples.divide(m_step);
        if (up)
            multiples.roundFloor(0);
        else
            multiples.roundCeiling(0);
        base = multiples.multiply(m_step);
    }
    BigDecimal result = base;
    if (up)
        result.add(m_step);
    else
        result.subtract(m_step);
    if (result.compare(m_minimum) == CompareResult::Less)
        return m_minimum;
    if (result.compare(m_maximum) == CompareResult::Greater)
        return m_maximum;
    return truncated(result);
}

void UISpinBox::stepBy(bool up) {
    if (!m_valueTextBox)
        return;
    const std::string before = m_valueTextBox->text();
    const std::string after = textOf(steppedValue(up));
    m_valueTextBox->setTextAnimated(UString::fromUtf8(after), kTextAnimationKind, kTextAnimationMs);
    const bool beyond = up ? m_current.compare(m_maximum) == CompareResult::Greater
                           : m_current.compare(m_minimum) == CompareResult::Less;
    if (after == before || beyond)
        showRangeError(up ? AboveMaximum : BelowMinimum);
    else
        m_valueTextBox->textChanged.emit(m_valueTextBox->text());
    onCommit();
}

void UISpinBox::stepUp() {
    stepBy(true);
}

void UISpinBox::stepDown() {
    stepBy(false);
}

bool UISpinBox::stepButtonClicked(UIElement* button, bool up) {
    auto& before = up ? m_beforeStepUp : m_beforeStepDown;
    if (before && !before->empty() && before->invoke(button))
        return true;
    if (m_valueTextBox && !m_valueTextBox->hasFocus() && m_valueTextBox->isVisible())
        m_valueTextBox->setFocus();
    stepBy(up);
    auto& after = up ? m_afterStepUp : m_afterStepDown;
    if (after && !after->empty())
        after->invoke(button);
    return true;
}

bool UISpinBox::onKey(int key) {
    const bool alone = InputState::instance().pressedKeys().size() == 1;
    switch (key) {
    case InputState::KeyEnter: {
        // The box's Enter has committed just before; its verdict stands.
        const bool kept = m_enterCommit ? *m_enterCommit : fixValue();
        m_enterCommit.reset();
        if (kept && m_enterHandler)
            m_enterHandler();
        break;
    }
    case InputState::KeyUp:
    case InputState::KeyPadPlus:
    case InputState::KeyPlus:
        if (alone)
            stepUp();
        break;
    case InputState::KeyDown:
    case InputState::KeyPadMinus:
    case InputState::KeyMinus:
        if (alone)
            stepDown();
        break;
    default:
        if (EventHandlers* own = eventsIfAny())
            own->keyPress.invoke(m_valueTextBox, key);
        break;
    }
    return true;
}

// --- Range errors
// ----------------------------------------------------------------------------------------------

void UISpinBox::showRangeError(RangeCheck kind) {
    if (!m_showErrorTooltip)
        return;
    const std::string low = minimumText();
    const std::string high = maximumText();
    std::string message;
    if (high.empty() && kind == BelowMinimum) {
        message = belowMinimumMessage
                      ? belowMinimumMessage(low)
                      : replaceAll(MVLocalization::instance().translate("desktop.indicators.value_min"),
                                   "%value", low);
    } else if (rangeMessage) {
        message = rangeMessage(low, high, kind == BelowMinimum);
    } else {
        message = replaceAll(replaceAll(MVLocalization::instance().translate("desktop.indicators.value_max"),
                                        "%minvalue", low),
                             "%maxvalue", high);
    }
    if (!m_valueTextBox)
        return;
    hideRangeError();
    if (!message.empty())
        m_errorHint =
            showErrorHint(UString::fromUtf8(message), m_valueTextBox, kErrorHintSide, kErrorHintNs, -1.0);
}

void UISpinBox::hideRangeError() {
    if (m_errorHint == 0)
        return;
    hideHint(m_errorHint);
    m_errorHint = 0;
}

bool definitelyLessThan(double a, double b, double epsilon) {
    return b - a > epsilon * std::max(std::fabs(a), std::fabs(b));
}

} // namespace F2
