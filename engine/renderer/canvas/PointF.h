#pragma once

namespace F2::renderer::canvas {

// A point in target pixels.
struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const PointF&, const PointF&) = default;
};

} // namespace F2::renderer::canvas
