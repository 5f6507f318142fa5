#include "engine/ui/traderoom/TradeRoomWidgetTags.h"

#include "engine/ui/traderoom/BlockWidgetTags.h"
#include "engine/ui/traderoom/ComboWidgetTags.h"
#include "engine/ui/traderoom/InputWidgetTags.h"
#include "engine/ui/traderoom/TabWidgetTags.h"

namespace F2 {

void registerTradeRoomWidgets() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // One line per widget family.
    registerTabWidgets();
    registerComboWidgets();
    registerBlockWidgets();
    registerInputWidgets();
}

} // namespace F2
