#pragma once

#include "engine/renderer/canvas/ChainedPathCommand.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/renderer/canvas/StrokeGeometry.h"
#include "engine/renderer/canvas/VertexFormat.h"

#include <cstddef>
#include <cstdint>

namespace F2::renderer {
class Canvas;
}

namespace F2::renderer::canvas::commands {

// One piece of a stroked path: the outline widened to the pen's width as a triangle strip (or list). Each
// vertex carries in its texture coordinate the edge it lies on and the stroke's local width, from which the
// stroke pass smooths both edges.
template <class Vertex>
class DrawPathStrokeCommand final : public ChainedPathCommand<DrawPathStrokeCommand<Vertex>, Vertex> {
public:
    // One piece of a stroke of `vertexTotal` vertices and `length` (its running length plus 1), whose first
    // vertex is the stroke's vertex `firstVertex`: a pen's colour source sees the whole stroke.
    DrawPathStrokeCommand(Canvas& canvas, Arena& arena, const RectF& visible, StrokeGeometry& geometry,
                          bool needsClip, std::size_t firstVertex, std::size_t vertexTotal, float length);
};

extern template class DrawPathStrokeCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
