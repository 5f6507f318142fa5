#pragma once

namespace F2 {

// Registers the markup tag "htmlview" (UIHtmlView) with its class record. The program calls it at start-up
// beside the basic widgets (a static library drops registrations nobody references), and tests before they
// build markup. Idempotent.
void registerHtmlView();

} // namespace F2
