#include "engine/ui/traderoom/InputWidgetTags.h"

#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/traderoom/TimerToOpenPlaceholder.h"
#include "engine/ui/traderoom/UISpinBox.h"
#include "engine/ui/traderoom/UITextInputLayout.h"
#include "engine/ui/traderoom/UITimer.h"
#include "engine/ui/traderoom/UIToggleableButton.h"

namespace F2 {

void registerInputWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        // The loading countdowns show a preloader.
        UIPreloader::registerClass();
        UITimer::registerClass();
        UIToggleableButton::registerClass();
        UITextInputLayout::registerClass();
        UISpinBox::registerClass();
        registerTimerToOpen();
        return true;
    }();
    (void)done;
}

} // namespace F2
