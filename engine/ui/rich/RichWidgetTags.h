#pragma once

namespace F2 {

// Registers the markup tags, class records and attribute tables of the rich widgets: "animatedsprite",
// "collapsiblelabel", "elidedLabel", "preloader", "qrcodepanel", "gridcolorpicker", "webview" and
// "webcamera". A static library drops objects nobody references, so the program calls this at start-up
// beside the basic widgets' registration (and tests before they build markup). Idempotent.
void registerRichWidgets();

} // namespace F2
