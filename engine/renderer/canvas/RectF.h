#pragma once

#include <limits>

namespace F2::renderer::canvas {

// Left, top, right, bottom in target pixels. The empty value is (+inf, +inf, -inf, -inf).
struct RectF {
    float left = std::numeric_limits<float>::infinity();
    float top = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = -std::numeric_limits<float>::infinity();
};

} // namespace F2::renderer::canvas
