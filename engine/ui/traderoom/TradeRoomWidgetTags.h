#pragma once

namespace F2 {

// Registers the markup tags of the trade room's widgets with the UI builder, every family once. Main
// thread; safe to call again.
void registerTradeRoomWidgets();

} // namespace F2
