#include "app/shell/SettingsInputsPage.h"

#include "engine/base/Logger.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/traderoom/UISpinBox.h"
#include "engine/ui/traderoom/UITextInputLayout.h"
#include "engine/ui/traderoom/UITimer.h"
#include "engine/ui/traderoom/UIToggleableButton.h"

namespace F2 {

namespace {

void runFrom(UITimer* timer, std::int64_t now, std::int64_t start, std::int64_t finish) {
    timer->startTime = now + start;
    timer->finishTime = now + finish;
}

} // namespace

bool SettingsInputsPage::build(UIElement& host) {
    registerTradeRoomWidgets();
    UILayout layout;
    layout.bind("tRing", m_ring);
    layout.bind("tLoading", m_loading);
    layout.bind("tFinished", m_finished);
    layout.bind("tBlink", m_blink);
    layout.bind("tElapsed", m_elapsed);
    layout.bind("tBlocks", m_blocks);
    layout.bind("tCentre", m_centre);
    layout.bind("t2100", m_2100);
    layout.bind("spinAmount", m_amount);
    layout.bind("spinQuantity", m_quantity);
    layout.bind("spinPrice", m_price);
    layout.bind("fieldName", m_name);
    layout.bind("fieldCity", m_city);
    layout.bind("toggleExpiry", m_expiry);
    layout.bind("toggleSound", m_sound);
    layout.setFile(kLayoutPath);
    UIBuilder::instance()->build(&host, layout);
    if (!layout.allBound()) {
        getLogger().error("The inputs page could not be built from '{}'", kLayoutPath);
        return false;
    }
    const std::int64_t now = UITimer::serverSeconds();
    runFrom(m_ring, now, kRingStart, kRingFinish);
    runFrom(m_loading, now, -60, -1);
    runFrom(m_finished, now, -60, -1);
    runFrom(m_blink, now, 0, kBlinkFinish);
    runFrom(m_elapsed, now, kElapsedStart, 0);
    runFrom(m_blocks, now, 0, kBlocksFinish);
    runFrom(m_centre, now, 0, kCentreFinish);
    m_2100->startTime = now;
    return true;
}

} // namespace F2
