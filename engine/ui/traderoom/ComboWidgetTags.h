#pragma once

namespace F2 {

// Registers the markup tags of the combo-box families: "comboboxwrap", "multistate_combobox",
// "colorpicker", "plotshapestyleitem", "time_selector" and "active_group_selector". Main thread; safe to
// call again.
void registerComboWidgets();

} // namespace F2
