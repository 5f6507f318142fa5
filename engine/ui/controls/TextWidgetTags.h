#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the text input widgets ("textbox").
// Static initialisers make the same registrations; the program calls this at start-up as well, because the
// linker drops object files nobody references. Idempotent.
void registerTextWidgets();

} // namespace F2
