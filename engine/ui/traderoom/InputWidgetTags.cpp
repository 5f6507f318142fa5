#include "engine/ui/traderoom/InputWidgetTags.h"

#include "engine/ui/traderoom/UITimer.h"

namespace F2 {

void registerInputWidgets() {
    static const bool done = [] {
        UIControl::registerAttributes();
        UITimer::registerClass();
        return true;
    }();
    (void)done;
}

} // namespace F2
