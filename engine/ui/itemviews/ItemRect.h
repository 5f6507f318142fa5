#pragma once

#include "engine/ui/widgets/Vec2.h"

namespace F2 {

// The rectangle in which the item lists compute the place of an item: the near corner (x0, y0), the far
// corner (x1, y1) and the point (px, py) at which the item's element is placed. Axis 0 is x, axis 1 is y.
// `adjusted` is set by a revealing row animation that collapses. No checks: the axis is 0 or 1.
struct ItemRect {
    bool adjusted = false;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float px = 0.0f;
    float py = 0.0f;

    ItemRect() = default;
    ItemRect(float left, float top, float right, float bottom)
        : x0(left)
        , y0(top)
        , x1(right)
        , y1(bottom)
        , px(left)
        , py(top) {}

    void translate(vec2f offset) {
        x0 += offset.x;
        x1 += offset.x;
        px += offset.x;
        y0 += offset.y;
        y1 += offset.y;
        py += offset.y;
    }
    void translateAxis(int axis, float delta) {
        translate(axis == 0 ? vec2f{delta, 0.0f} : vec2f{0.0f, delta});
    }
    void setExtent(int axis, float length) { farEdge(axis) = nearEdge(axis) + length; }
    float& nearEdge(int axis) { return axis == 0 ? x0 : y0; }
    float& farEdge(int axis) { return axis == 0 ? x1 : y1; }
    float nearEdge(int axis) const { return axis == 0 ? x0 : y0; }
    float farEdge(int axis) const { return axis == 0 ? x1 : y1; }
    float& origin(int axis) { return axis == 0 ? px : py; }
    vec2f farCorner() const { return {x1, y1}; }
    vec2f nearCorner() const { return {x0, y0}; }
    vec2f size() const { return {x1 - x0, y1 - y0}; }
    float extent(int axis) const { return size()[axis]; }
    bool isZero() const { return x0 == 0.0f && y0 == 0.0f && x1 == 0.0f && y1 == 0.0f; }
    // Inclusive on every edge.
    bool contains(vec2f point) const {
        return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
    }
};

} // namespace F2
