#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

#include "engine/ui/traderoom/InputWidgetTags.h"

namespace F2 {

void registerTradeRoomWidgets() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per widget family.
    registerInputWidgets();
}

} // namespace F2
