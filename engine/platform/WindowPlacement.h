#pragma once

#include "engine/platform/IPlatformWindow.h"

#include <vector>

namespace F2::platform {

// The largest side a window may have; the window system refuses larger ones.
inline constexpr int kMaxWindowSide = 16384;

// Where a window asked for at `wanted` opens, given the usable areas of the screens (the primary one
// first), so that a stored or given placement can never keep it off the screens: it is no larger than
// the screen it lands on; one that overlaps no screen (its monitor is gone) is centred on the primary
// screen; one that overlaps some is moved into the screen it overlaps most. A position equal to
// WindowConfig::kCentered stays centred, the size limited by the primary screen. Without screens only
// the size is limited, to kMaxWindowSide.
WindowRect placeOnScreens(const WindowRect& wanted, const std::vector<WindowRect>& screens);

} // namespace F2::platform
