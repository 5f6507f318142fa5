#pragma once

#include <algorithm>
#include <limits>

namespace F2 {

// A rectangle of four floats: left, top, right, bottom. The empty rectangle is (+inf, +inf, -inf, -inf), so a
// union with it gives the other operand.
struct rect_t {
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    float x0 = kInf;
    float y0 = kInf;
    float x1 = -kInf;
    float y1 = -kInf;

    bool operator==(const rect_t&) const = default;
    static rect_t empty() { return {}; }
    bool isEmpty() const { return x0 == kInf && y0 == kInf && x1 == -kInf && y1 == -kInf; }
    rect_t moved(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }

    // Unchanged when ordered or empty; otherwise the corners put in order.
    rect_t normalized() const {
        if ((x1 >= x0 && y1 >= y0) || isEmpty())
            return *this;
        return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }
    static rect_t united(const rect_t& a, const rect_t& b) {
        if (a.isEmpty())
            return b;
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
};

} // namespace F2
