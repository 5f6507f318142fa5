#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the basic widgets: "button", "scale",
// "line", the layout panels "stackpanel" and "dockpanel", the control's "template", the small composite
// widgets, the text box, and the scroll views, bars, sliders, section lists and colour picker. Static
// initialisers do the same, but a static library drops objects nobody references, so the program calls this
// at start-up (and tests before they build markup). Idempotent.
void registerBasicWidgets();

} // namespace F2
