#include "engine/renderer/canvas/ClipPolygonToRect.h"

#include "engine/base/Logger.h"

#include <new>
#include <utility>

namespace F2::renderer::canvas {

namespace {

// The inside of a side is where a*x + b*y - c > 0.
struct ClipSide {
    float a;
    float b;
    float c;

    bool inside(const PointF& p) const { return a * p.x + b * p.y - c > 0.0f; }

    // Everything in double: the far points this clip exists for (a billion pixels out) lose whole
    // hundreds of pixels along the side when the edge's line is set up in float.
    PointF crossing(const PointF& prev, const PointF& cur) const {
        const double dx = double(cur.x) - prev.x;
        const double dy = double(cur.y) - prev.y;
        const double t = -dy * prev.x + dx * prev.y;
        const double d = dx * a + dy * b;
        return {static_cast<float>((dx * c - t * b) / d), static_cast<float>((t * a + dy * c) / d)};
    }
};

} // namespace

ArenaVector<PointF> clipPolygonToRect(Arena& arena, const PointF* points, std::uint32_t count,
                                      const RectF& rect) {
    ArenaVector<PointF> result{ArenaAllocator<PointF>(arena)};
    try {
        result.assign(points, points + count);
        ArenaVector<PointF> next{ArenaAllocator<PointF>(arena)};
        const ClipSide sides[] = {
            {1.0f, 0.0f, rect.left},
            {0.0f, -1.0f, -rect.bottom},
            {-1.0f, 0.0f, -rect.right},
            {0.0f, 1.0f, rect.top},
        };
        for (const ClipSide& side : sides) {
            if (result.empty())
                break;
            next.clear();
            next.reserve(result.size() + 4);
            const PointF* prev = &result.back();
            bool prevInside = side.inside(*prev);
            for (const PointF& cur : result) {
                const bool curInside = side.inside(cur);
                if (curInside != prevInside)
                    next.push_back(side.crossing(*prev, cur));
                if (curInside)
                    next.push_back(cur);
                prev = &cur;
                prevInside = curInside;
            }
            std::swap(result, next);
        }
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while clipping a contour of {} points", count);
        result.clear();
    }
    return result;
}

} // namespace F2::renderer::canvas
