#pragma once

#include "engine/renderer/canvas/ChainedPathCommand.h"
#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/renderer/canvas/VertexFormat.h"

#include <cstdint>

namespace F2::renderer {
class Canvas;
}

namespace F2::renderer::canvas::commands {

// One piece of a filled path: coloured vertices in the target's normalised coordinates and a triangle list.
// Pieces of equal state are chained behind one head, which alone enters the command list.
template <class Vertex>
class DrawPathInteriorCommand final : public ChainedPathCommand<DrawPathInteriorCommand<Vertex>, Vertex> {
public:
    // A piece of `count` vertices with its own index list; points in target pixels, coloured over the path's
    // bounds. Vertex k is points[k], or points[pick[k]] for a piece cut out of a larger contour.
    template <class Index>
    DrawPathInteriorCommand(Canvas& canvas, Arena& arena, const RectF& pathBounds, const PointF* points,
                            std::uint32_t count, const Index* indices, std::uint32_t indexCount,
                            const std::uint32_t* pick = nullptr);
    // Three or four points with their fixed pattern (a crossing quad gets its crossing point as a fifth).
    DrawPathInteriorCommand(Canvas& canvas, Arena& arena, const RectF& pathBounds, const PointF* points,
                            std::uint32_t count);

private:
    bool start(Canvas& canvas, const RectF& pathBounds);
    void addVertex(Canvas& canvas, PointF p, const RectF& pathBounds, int index, int count);
};

extern template class DrawPathInteriorCommand<V2C>;

} // namespace F2::renderer::canvas::commands
