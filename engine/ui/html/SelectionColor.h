#pragma once

#include "engine/renderer/Color.h"

namespace F2::html {

// The highlight of selected text and media: the current theme's "accent" with alpha 128, read at each use
// so that a theme change shows at the next frame; black with alpha 128 while no theme is loaded.
F2::Color selectionColor();

} // namespace F2::html
