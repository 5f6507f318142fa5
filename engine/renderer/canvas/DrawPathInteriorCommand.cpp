#include "engine/renderer/canvas/DrawPathInteriorCommand.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandSupport.h"

#include <cmath>

namespace F2::renderer::canvas::commands {

namespace {

constexpr float kCrossingEpsilon = 1.1920929e-05f;
constexpr float kTwo31 = 2147483648.0f;

float cross(PointF a, PointF b) {
    return a.x * b.y - a.y * b.x;
}
PointF minus(PointF a, PointF b) {
    return {a.x - b.x, a.y - b.y};
}

// Where the segments a0-a1 and b0-b1 cross, when they do.
bool crossing(PointF a0, PointF a1, PointF b0, PointF b1, PointF& at) {
    const PointF da = minus(a1, a0);
    const PointF db = minus(b1, b0);
    const float d = cross(da, db);
    if (std::fabs(d) < kCrossingEpsilon)
        return false;
    const PointF ab = minus(b0, a0);
    const float s = cross(ab, db) / d;
    const float t = cross(ab, da) / d;
    if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f))
        return false;
    at = {a0.x + s * da.x, a0.y + s * da.y};
    return true;
}

} // namespace

template <class Vertex> bool DrawPathInteriorCommand<Vertex>::start(Canvas& canvas, const RectF& pathBounds) {
    this->takeTarget(canvas);
    this->topology = 1;
    const float w = pathBounds.width();
    const float h = pathBounds.height();
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > -kTwo31 && w < kTwo31) ||
        !(h > -kTwo31 && h < kTwo31)) {
        this->flags |= kCommandEmpty;
        return false;
    }
    this->bounds = roundOut(pathBounds.intersected(canvas.clipRectF()));
    return true;
}

template <class Vertex>
void DrawPathInteriorCommand<Vertex>::addVertex(Canvas& canvas, PointF p, const RectF& pathBounds, int index,
                                                int count) {
    const auto position = canvas.toTargetCoordinates(p);
    this->vertices.push_back(
        {position[0], position[1], canvas.state().brush.colorAt(canvas, p, pathBounds, index, count)});
}

template <class Vertex>
template <class Index>
DrawPathInteriorCommand<Vertex>::DrawPathInteriorCommand(Canvas& canvas, Arena& arena,
                                                         const RectF& pathBounds, const PointF* points,
                                                         std::uint32_t count, const Index* indexList,
                                                         std::uint32_t indexCount, const std::uint32_t* pick)
    : ChainedPathCommand<DrawPathInteriorCommand<Vertex>, Vertex>(arena) {
    if (!start(canvas, pathBounds))
        return;
    this->vertices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t source = pick ? pick[i] : i;
        addVertex(canvas, points[source], pathBounds, static_cast<int>(source), 0);
    }
    this->indices.resize(indexCount);
    for (std::uint32_t i = 0; i < indexCount; ++i)
        this->indices[i] = static_cast<std::uint16_t>(indexList[i]);
}

template <class Vertex>
DrawPathInteriorCommand<Vertex>::DrawPathInteriorCommand(Canvas& canvas, Arena& arena,
                                                         const RectF& pathBounds, const PointF* p,
                                                         std::uint32_t count)
    : ChainedPathCommand<DrawPathInteriorCommand<Vertex>, Vertex>(arena) {
    if (!start(canvas, pathBounds) || count < 3 || count > 4)
        return;
    auto& indices = this->indices;
    this->vertices.reserve(5);
    for (std::uint32_t i = 0; i < count; ++i)
        addVertex(canvas, p[i], pathBounds, static_cast<int>(i), 0);
    if (count == 3) {
        indices.assign({0, 1, 2});
        return;
    }
    // A quad that crosses itself covers the two triangles at its crossing point.
    PointF x;
    if (crossing(p[0], p[1], p[2], p[3], x)) {
        addVertex(canvas, x, pathBounds, 4, 5);
        indices.assign({4, 1, 2, 4, 3, 0});
        return;
    }
    if (crossing(p[1], p[2], p[3], p[0], x)) {
        addVertex(canvas, x, pathBounds, 4, 5);
        indices.assign({4, 2, 3, 4, 0, 1});
        return;
    }
    // The diagonal P0-P2 lies inside when P1 and P3 are on opposite sides of it.
    const PointF diagonal = minus(p[2], p[0]);
    const float d1 = cross(diagonal, minus(p[1], p[0]));
    const float d3 = cross(diagonal, minus(p[3], p[0]));
    if (d1 * d3 < 0.0f)
        indices.assign({0, 1, 2, 0, 2, 3});
    else
        indices.assign({0, 1, 3, 1, 2, 3});
}

template class DrawPathInteriorCommand<V2C>;
template DrawPathInteriorCommand<V2C>::DrawPathInteriorCommand(Canvas&, Arena&, const RectF&, const PointF*,
                                                               std::uint32_t, const std::uint16_t*,
                                                               std::uint32_t, const std::uint32_t*);
template DrawPathInteriorCommand<V2C>::DrawPathInteriorCommand(Canvas&, Arena&, const RectF&, const PointF*,
                                                               std::uint32_t, const std::uint32_t*,
                                                               std::uint32_t, const std::uint32_t*);

} // namespace F2::renderer::canvas::commands
