#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

class UIRadioButton;

// An exclusive group (markup "radiobox"): the radio buttons below it, in document order and not inside a
// nested radio box, of which `value` is the chosen one. A press on a button stores it as the value; the next
// frame checks it and unchecks the others. Builds no parts of its own. Main thread only.
class UIRadioBox : public UIControl {
public:
    static constexpr const char* kTag = "radiobox";

    UIRadioBox();
    ~UIRadioBox() override;
    static void registerClass();

    UIRadioButton* value() const { return m_value; }
    // Applied on the next frame.
    void setValue(UIRadioButton* button) { m_value = button; }
    // Applies the value on the next frame even when it did not change.
    void requestRefresh() { m_refreshRequested = true; }
    // Removes every child and forgets the value.
    void clear();
    // The buttons that belong to this box.
    std::vector<UIRadioButton*> buttons() const;

    // Checks the value (the first button when there is none) and unchecks the rest, each through
    // setCheckedAndNotify.
    void refreshContent() override;
    void onUpdate() override;
    UIElement* clone() override;

private:
    UIRadioButton* m_value = nullptr;
    bool m_refreshRequested = false;
    UIRadioButton* m_shownValue = nullptr;
};

} // namespace F2
