#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"

#include <cstdint>

namespace F2::renderer::canvas {

// The closed contour clipped to the rectangle (Sutherland-Hodgman, left, bottom, right, top in turn), as a
// new vector in the arena; empty when nothing of it lies inside. A point exactly on a side counts as
// outside. The input is not changed.
ArenaVector<PointF> clipPolygonToRect(Arena& arena, const PointF* points, std::uint32_t count,
                                      const RectF& rect);

} // namespace F2::renderer::canvas
