#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the small composite widgets: progress
// bars, confirmation buttons, currency amounts, toggle button groups, placeholder images and circle
// progress bars. Safe to call more than once; the program calls it before it reads layouts.
void registerCompositeWidgets();

} // namespace F2
