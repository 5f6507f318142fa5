#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the basic widgets: "button", "scale",
// "line", the layout panels "stackpanel" and "dockpanel", the control's "template", the small composite
// widgets, the text box, the scroll views, bars, sliders, section lists and colour picker, and the check
// boxes, radio buttons and boxes and frames of the forms. Static initialisers do the same, but a static
// library drops objects nobody references, so the program calls this at start-up (and tests before they build
// markup). Idempotent.
void registerBasicWidgets();

} // namespace F2
