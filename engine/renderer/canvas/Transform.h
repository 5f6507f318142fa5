#pragma once

#include "engine/renderer/canvas/PixelRect.h"

#include <cmath>
#include <cstdint>

namespace F2::renderer::canvas {

// The canvas's 2-D transform. With full = 0 (scale and translate): m0 = tx, m1 = ty, m2 = sx, m3 = sy and
// m4, m5 unused. With full = 1: the rows (m0 m1 m2) and (m3 m4 m5).
struct Transform {
    float m[6] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    std::uint32_t full = 0;

    static Transform identity() { return {}; }

    PointF map(PointF p) const {
        if (full)
            return {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]};
        return {p.x * m[2] + m[0], p.y * m[3] + m[1]};
    }
    void translate(float dx, float dy) {
        if (full) {
            m[2] += m[0] * dx + m[1] * dy;
            m[5] += m[3] * dx + m[4] * dy;
        } else {
            m[0] += m[2] * dx;
            m[1] += m[3] * dy;
        }
    }
    // Rotates before the existing transform: with y pointing down a positive angle turns clockwise.
    void rotate(float angle) {
        if (!full)
            *this = {{m[2], 0.0f, m[0], 0.0f, m[3], m[1]}, 1};
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float m0 = m[0] * c + m[1] * s;
        const float m1 = m[1] * c - m[0] * s;
        const float m3 = m[3] * c + m[4] * s;
        const float m4 = m[4] * c - m[3] * s;
        m[0] = m0;
        m[1] = m1;
        m[3] = m3;
        m[4] = m4;
    }
};

} // namespace F2::renderer::canvas
