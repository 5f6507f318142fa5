#include "engine/ui/controls/CompositeWidgetTags.h"

#include "engine/ui/controls/UIBtnProgressBar.h"
#include "engine/ui/controls/UIBtnWithConfirm.h"
#include "engine/ui/controls/UICircleMultiProgressBar.h"
#include "engine/ui/controls/UICircleProgressBar.h"
#include "engine/ui/controls/UICurrencyAmount.h"
#include "engine/ui/controls/UIPlaceholderImage.h"
#include "engine/ui/controls/UIProgressBar.h"
#include "engine/ui/controls/UISmallConfirmationButton.h"
#include "engine/ui/controls/UIToggleBtns.h"

namespace F2 {

void registerCompositeWidgets() {
    UIBtnProgressBar::registerClass();
    UIProgressBar::registerClass();
    UICircleProgressBar::registerClass();
    UICircleMultiProgressBar::registerClass();
    UIToggleBtns::registerClass();
    UIPlaceholderImage::registerClass();
    UICurrencyAmount::registerClass();
    UIBtnWithConfirm::registerClass();
    UISmallConfirmationButton::registerClass();
}

} // namespace F2
