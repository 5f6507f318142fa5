#pragma once

namespace F2 {

// Registers the tab family's markup tags: "tabcontrol", "tabpanel", "template_panel" and "swiping_text".
// Main thread; safe to call again.
void registerTabWidgets();

} // namespace F2
