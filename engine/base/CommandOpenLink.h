#pragma once

#include "engine/base/MVMessage.h"

#include <string>

namespace F2 {

// Asks the application to open an address (link, newWindow). Posted by the engine's text views for links
// the user clicked; the application decides how each scheme is opened. It sits on the ground floor so that
// every engine layer may post it without knowing who handles it.
ZR_MESSAGE(CommandOpenLink, std::string, bool);

} // namespace F2
