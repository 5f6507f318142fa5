#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

#include "engine/ui/traderoom/TabWidgetTags.h"
#include "engine/ui/traderoom/ComboWidgetTags.h"

namespace F2 {

void registerTradeRoomWidgets() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per widget family.
    registerTabWidgets();
    registerComboWidgets();
}

} // namespace F2
