#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the basic form widgets: "checkbox",
// "radiobutton", "radiobox", "frame", "scroll_bar_horizontal" and "scroll_bar_vertical" (the bar's own
// record is "scroll_bar"), and lets scroll bars build their parts from templates. Idempotent;
// registerBasicWidgets calls it.
void registerFormBasicWidgets();

} // namespace F2
