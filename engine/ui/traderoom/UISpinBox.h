#pragma once

#include "engine/base/Signal.h"
#include "engine/text/BigDecimal.h"
#include "engine/ui/element/HandlerList.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

class AttributeRegistry;
class UIButton;
class UITextBox;

// The numeric input of the trade room (markup "uispinbox", template "spinbox"): a text box in which an
// exact decimal is typed, filtered by the validator its type sets up ("numeric.<int>.<decimals>",
// "numeric.+<decimals>", "numeric<digits>"), and up and down buttons (and keys) that step it by an exact
// step, optionally snapped to multiples of the step, within a minimum and a maximum. An optional special
// text (such as "—") stands for the minimum. A value outside the range is clamped to the bound the box then
// shows: the spin box never stores nor announces an amount other than the one it shows. With
// "show_error_tooltip" an out-of-range text raises an error hint at the box. Main thread only.
class UISpinBox : public UIControl {
public:
    static constexpr const char* kTag = "uispinbox";
    static constexpr const char* kTemplate = "spinbox";
    // The key under which the spin box registers its handlers on its parts.
    static constexpr std::int32_t kHandlerKey = 1000;
    static constexpr std::int64_t kErrorHintNs = 3'000'000'000;
    static constexpr int kErrorHintSide = 4;
    static constexpr int kTextAnimationKind = 0;
    static constexpr float kTextAnimationMs = 200.0f;
    static constexpr float kTextAnimationOffset = 0.45f;
    enum RangeCheck : std::int32_t { InRange = 0, BelowMinimum = 1, AboveMaximum = 2 };
    using Decimal = dvcalc::BigDecimal;

    UISpinBox();
    ~UISpinBox() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    // The value the text stands for: the minimum for an empty or special text when a special text is set,
    // else the text read as a decimal (as far as it reads; empty is 0).
    Decimal value() const;
    std::string text() override;
    const Decimal& current() const { return m_current; }
    const Decimal& minimum() const { return m_minimum; }
    const Decimal& maximum() const { return m_maximum; }
    const Decimal& step() const { return m_step; }
    std::string minimumText() const { return m_minimum.toString(); }
    std::string maximumText() const { return m_maximum.toString(); }
    std::uint8_t decimals() const { return m_decimals; }
    const std::string& type() const { return m_type; }
    const std::string& specialValue() const { return m_specialValue; }
    bool showErrorTooltip() const { return m_showErrorTooltip; }
    bool roundToStep() const { return m_roundToStep; }
    std::uint32_t errorHint() const { return m_errorHint; }

    // Shows the value, or the bound it lies beyond, and announces what it shows.
    void setValue(const Decimal& value, bool animate = false);
    // A step that is not above 0 (also once cut to the decimals shown) is refused with a log line.
    bool setStep(const Decimal& step);
    bool setStep(std::string_view text);
    void setMinimum(const Decimal& minimum);
    void setMaximum(const Decimal& maximum);
    void setType(std::string type);
    void setSpecialValue(std::string text);
    void setShowErrorTooltip(bool show);
    void setRoundToStep(bool round) { m_roundToStep = round; }
    void setExactText(bool exact) { m_exactText = exact; }
    void setEnterHandler(std::function<void()> handler) { m_enterHandler = std::move(handler); }

    void startEditing();
    bool isEditing() const;
    void finishEditing();
    // An empty text, fixed to the minimum, then committed.
    void clear();

    RangeCheck rangeCheck(const Decimal& value) const;
    bool showsSpecialValue() const;
    bool textShowsSpecialValue() const;
    void validateAndShowRangeError();
    void stepUp();
    void stepDown();

    UITextBox* valueTextBox() const { return m_valueTextBox; }
    UIButton* upButton() const { return m_upButton; }
    UIButton* downButton() const { return m_downButton; }

    signal<void(Decimal)> valueCommitted;
    signal<void(Decimal)> valueEdited;
    // Run with the clicked button around a step by button; a before-handler returning true cancels it.
    BasicHandlerList<UIElement*>& beforeStepUp() { return lazy(m_beforeStepUp); }
    BasicHandlerList<UIElement*>& beforeStepDown() { return lazy(m_beforeStepDown); }
    BasicHandlerList<UIElement*>& afterStepUp() { return lazy(m_afterStepUp); }
    BasicHandlerList<UIElement*>& afterStepDown() { return lazy(m_afterStepDown); }
    // Replace the built-in range messages: (minimum text) and (minimum text, maximum text, below minimum).
    std::function<std::string(const std::string&)> belowMinimumMessage;
    std::function<std::string(const std::string&, const std::string&, bool)> rangeMessage;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void buildParts() override;

private:
    static BasicHandlerList<UIElement*>& lazy(std::unique_ptr<BasicHandlerList<UIElement*>>& list);
    void applyType();
    // Cuts to the decimals shown once the box exists; false, logged, when nothing above 0 is left.
    bool acceptStep(Decimal step);
    Decimal truncated(Decimal value) const;
    std::string textOf(const Decimal& value) const;
    void showValue(const Decimal& value, bool animate);
    Decimal steppedValue(bool up) const;
    void stepBy(bool up);
    bool stepButtonClicked(UIElement* button, bool up);
    bool onKey(int key);
    void onTextChanged();
    void onCommit();
    bool fixValue();
    void showSpecialValueIfAtMinimum();
    void showRangeError(RangeCheck kind);
    void hideRangeError();
    bool specialStandsForMinimum() const;

    std::unique_ptr<BasicHandlerList<UIElement*>> m_beforeStepUp, m_beforeStepDown, m_afterStepUp,
        m_afterStepDown;
    UITextBox* m_valueTextBox = nullptr;
    UIButton* m_upButton = nullptr;
    UIButton* m_downButton = nullptr;
    std::function<void()> m_enterHandler;
    std::string m_type;
    std::string m_specialValue;
    std::uint32_t m_errorHint = 0;
    bool m_showErrorTooltip = false;
    bool m_roundToStep = false;
    bool m_exactText = true;
    Decimal m_step;
    Decimal m_minimum;
    Decimal m_maximum;
    Decimal m_current;
    std::uint8_t m_decimals = 0;
    // What the commit of an Enter press decided, for the key handler that runs after it.
    std::optional<bool> m_enterCommit;
    std::vector<connection> m_connections;
};

// True when b - a is greater than epsilon times the larger of |a| and |b|.
bool definitelyLessThan(double a, double b, double epsilon);

} // namespace F2
