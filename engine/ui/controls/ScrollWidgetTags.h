#pragma once

namespace F2 {

// Registers the markup tags, type records and attribute tables of the scrolling widgets and their kin:
// "hsvpicker", the type name "draggable", "scrollview", "hscrollbar", "vscrollbar", "sectionlist" and
// "slider". Idempotent; the program calls it at start-up, before the first layout is read.
void registerScrollWidgets();

} // namespace F2
