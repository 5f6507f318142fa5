#pragma once

#include "engine/renderer/canvas/RectF.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace F2::renderer::canvas {

// Target pixels; the empty value is (0xFFFFFFFF, 0xFFFFFFFF, 0, 0). Comparisons are unsigned.
struct PixelRect {
    std::uint32_t left = 0xFFFFFFFFu;
    std::uint32_t top = 0xFFFFFFFFu;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;

    static constexpr PixelRect empty() { return {}; }
    bool isEmpty() const { return left == 0xFFFFFFFFu && top == 0xFFFFFFFFu && right == 0 && bottom == 0; }
    bool operator==(const PixelRect&) const = default;

    PixelRect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
};

// A float as unsigned 32 bits with saturation: not finite, or 2^32 and beyond, gives 0xFFFFFFFF.
inline std::uint32_t saturateToU32(float value) {
    if (!std::isfinite(value) || value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return value <= 0.0f ? 0u : static_cast<std::uint32_t>(value);
}

// Rounds a rectangle outward to whole pixels, clamped below at 0 and normalised; empty stays empty.
inline PixelRect roundOut(const RectF& r) {
    if (r.isEmpty())
        return {};
    auto atLeastZero = [](float v) { return v < 0.0f ? 0.0f : v; }; // NaN passes through
    float l = atLeastZero(std::floor(r.left));
    float t = atLeastZero(std::floor(r.top));
    float rt = atLeastZero(std::ceil(r.right));
    float b = atLeastZero(std::ceil(r.bottom));
    if (rt < l)
        std::swap(l, rt);
    if (b < t)
        std::swap(t, b);
    return {saturateToU32(l), saturateToU32(t), saturateToU32(rt), saturateToU32(b)};
}

inline RectF toRectF(const PixelRect& p) {
    if (p.isEmpty())
        return {};
    return {static_cast<float>(p.left), static_cast<float>(p.top), static_cast<float>(p.right),
            static_cast<float>(p.bottom)};
}

// Intersection of two pixel rectangles: empty when either is empty or they do not overlap.
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    if (a.isEmpty() || b.isEmpty())
        return {};
    const PixelRect x = a.normalized();
    const PixelRect y = b.normalized();
    if (x.right >= y.left && y.right >= x.left && x.bottom >= y.top && y.bottom >= x.top)
        return {std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right),
                std::min(x.bottom, y.bottom)};
    return {};
}

// The inclusive overlap test of command bounds.
inline bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.right >= b.left && a.bottom >= b.top && a.left <= b.right && a.top <= b.bottom;
}

} // namespace F2::renderer::canvas
