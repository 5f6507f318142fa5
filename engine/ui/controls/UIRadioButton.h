#pragma once

#include "engine/ui/controls/UICheckBox.h"

namespace F2 {

// A check box whose press makes it the value of the nearest enclosing radio box instead of toggling it
// (markup "radiobutton", template "radiobutton"). Space does not toggle it. Main thread only.
class UIRadioButton : public UICheckBox {
public:
    static constexpr const char* kTag = "radiobutton";
    static constexpr int kKind = 9;

    UIRadioButton();
    ~UIRadioButton() override;
    static void registerClass();

    UIElement* clone() override;
    void buildParts() override;
};

} // namespace F2
