#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the form widgets: "listbox",
// "combobox", "picker_string", "picker_int", "picker_Color" and "picker_MVLineWidth". The program calls it
// at start-up beside registerBasicWidgets (and tests before they build markup). Idempotent.
void registerFormWidgets();

} // namespace F2
