#pragma once

#include "engine/renderer/canvas/Brush.h"

#include <optional>

namespace F2::core::css {
class CSSFunction;
}

namespace F2::renderer::canvas {

// A style-sheet linear-gradient function ([angle | to <side> [<side>]], stop, stop, ...) as a gradient across
// the drawn rectangle (kind 2); none when the value is not one. Only the arguments are read.
std::optional<Gradient> parseLinearGradient(const core::css::CSSFunction& function);

} // namespace F2::renderer::canvas
