#pragma once

#include "engine/base/MVMessage.h"

namespace F2 {

class UIElement;

// Asks the popup manager to show the element as a popup at the window position (x, y), with a placement
// value and a flag.
ZR_MESSAGE(EventShowPopup, UIElement*, float, float, int, bool);

} // namespace F2
