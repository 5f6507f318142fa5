#pragma once

#include "engine/renderer/canvas/PointF.h"

#include <algorithm>
#include <limits>

namespace F2::renderer::canvas {

// Left, top, right, bottom in target pixels. The empty value is (+inf, +inf, -inf, -inf); a union with it
// yields the other operand.
struct RectF {
    float left = std::numeric_limits<float>::infinity();
    float top = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = -std::numeric_limits<float>::infinity();

    static constexpr RectF empty() { return {}; }
    bool isEmpty() const { return *this == RectF{}; }
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    friend bool operator==(const RectF&, const RectF&) = default;

    // Corners put in order; an ordered or empty rectangle is returned unchanged.
    RectF normalized() const {
        if (isEmpty() || (right >= left && bottom >= top))
            return *this;
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // Edges included.
    bool contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // The union; the empty value is the identity.
    RectF united(const RectF& other) const {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    void extend(PointF p) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    // The overlap of two rectangles, or the empty value when they do not overlap (touching edges count).
    RectF intersected(const RectF& other) const {
        if (isEmpty() || other.isEmpty())
            return {};
        const RectF r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                      std::min(bottom, other.bottom)};
        if (!(r.left <= r.right && r.top <= r.bottom))
            return {};
        return r;
    }
};

} // namespace F2::renderer::canvas
