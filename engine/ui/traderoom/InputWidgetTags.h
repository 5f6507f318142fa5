#pragma once

namespace F2 {

// Registers the markup tags of the trade room's inputs (countdowns, toggle buttons, text inputs with a
// floating label, spin boxes, the chart's open timer) with the UI builder. Main thread; runs once.
void registerInputWidgets();

} // namespace F2
