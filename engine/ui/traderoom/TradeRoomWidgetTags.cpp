#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

namespace F2 {

void registerTradeRoomWidgets() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per widget family.
}

} // namespace F2
