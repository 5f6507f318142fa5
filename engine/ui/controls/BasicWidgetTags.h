#pragma once

namespace F2 {

// Registers the basic widgets' markup tags, class records and attribute tables: "button", "scale", "line",
// the layout panels "stackpanel" and "dockpanel", the control's "template" and the small composite
// widgets and the text box. Static initialisers do the same, but a static library drops objects nobody
// references, so the program calls this at start-up (and tests before they build markup). Idempotent.
void registerBasicWidgets();

} // namespace F2
