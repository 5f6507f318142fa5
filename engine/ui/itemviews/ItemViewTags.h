#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the item views: "ViewItemsList",
// "ViewFrame" and "ViewComboBox". Static initialisers do the same, but a static library drops objects nobody
// references, so the program calls this at start-up (and tests before they build markup). Idempotent.
void registerItemViews();

} // namespace F2
