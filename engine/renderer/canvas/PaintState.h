#pragma once

#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Pen.h"

#include <cstdint>

namespace F2::renderer::canvas {

// One entry of the canvas's state stack. Copying copies the dash pattern and a gradient's stops deeply and
// shares the colour sources.
struct PaintState {
    Pen pen;
    Brush brush;
    float opacity = 1.0f;
    std::uint8_t blendIndex = 255; // an index into the canvas's pass table; 255 = none
};

// The state stack entry under its other name.
using DrawState = PaintState;

} // namespace F2::renderer::canvas
