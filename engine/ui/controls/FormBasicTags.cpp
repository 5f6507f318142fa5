#include "engine/ui/controls/FormBasicTags.h"

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/controls/UIFrame.h"
#include "engine/ui/controls/UIRadioBox.h"
#include "engine/ui/controls/UIRadioButton.h"
#include "engine/ui/widgets/UIScrollBarHorizontal.h"
#include "engine/ui/widgets/UIScrollBarVertical.h"

namespace F2 {

void registerFormBasicWidgets() {
    UICheckBox::registerClass();
    UIRadioButton::registerClass();
    UIRadioBox::registerClass();
    UIFrame::registerClass();
    static const bool bars = [] {
        UIScrollBar::registerClass();
        registerControlClass<UIScrollBarHorizontal>(UIScrollBarHorizontal::kTag,
                                                    UIScrollBar::attributeTable(), true)
            .base = &elementClassInfo<UIScrollBar>();
        registerControlClass<UIScrollBarVertical>(UIScrollBarVertical::kTag, UIScrollBar::attributeTable(),
                                                  true)
            .base = &elementClassInfo<UIScrollBar>();
        return true;
    }();
    (void)bars;
}

} // namespace F2
