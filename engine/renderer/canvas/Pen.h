#pragma once

#include <cstdint>
#include <vector>

namespace F2::renderer::canvas {

class IPenColorSource;

// The stroke part of a paint state. Its geometry (width, dashes, caps, joins) is expanded by PathStroker.
struct Pen {
    Pen() = default;

    std::uint32_t color = 0xFFFFFFFF;
    // Alternating dash and gap lengths in units of the drawn width; fewer than two entries is solid.
    std::vector<float> dashPattern;
    float dashOffset = 0.0f;
    float miterLimit = 10.0f;
    float width = 1.0f;
    std::int32_t style = 0;     // 0 none, 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 custom, 6 colour source
    std::int32_t capStyle = 0;  // 0 butt, 1 square, 2 round
    std::int32_t joinStyle = 1; // 0 miter, 1 bevel, 2 round
    IPenColorSource* colorSource = nullptr;
    std::uint8_t fitDashes = 0;
};

} // namespace F2::renderer::canvas
