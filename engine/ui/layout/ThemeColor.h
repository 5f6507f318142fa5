#pragma once

#include "engine/renderer/Color.h"

#include <string_view>

namespace F2 {

// The current theme's colour for a key ("drag_bg_color", "separator_color", "accentHoverColor"), read
// through the style layer's theme hook; the fallback when no theme is installed or its text is not a
// colour.
Color themeColor(std::string_view key, Color fallback = {});

} // namespace F2
