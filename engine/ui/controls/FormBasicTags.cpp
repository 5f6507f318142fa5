#include "engine/ui/controls/FormBasicTags.h"

#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/controls/UIFrame.h"
#include "engine/ui/controls/UIRadioBox.h"
#include "engine/ui/controls/UIRadioButton.h"

namespace F2 {

void registerFormBasicWidgets() {
    UICheckBox::registerClass();
    UIRadioButton::registerClass();
    UIRadioBox::registerClass();
    UIFrame::registerClass();
}

} // namespace F2
