#pragma once

#include "engine/renderer/canvas/PixelRect.h"

#include <cstdint>

namespace F2::renderer::canvas {

struct Brush;
struct PaintState;
struct StrokeVertex;

// Colours a brush procedurally: asked for every vertex a fill or quad command writes. Not owned by brushes.
class IBrushColorSource {
public:
    virtual ~IBrushColorSource() = default;
    virtual std::uint32_t color(const Brush& brush, float opacity, const RectF& rect, PointF point,
                                int vertexIndex, int vertexCount) = 0;
};

// Colours a pen procedurally: asked for every stroke vertex. t is the vertex index divided by the vertex
// count, along the vertex's distance along the stroke, length the stroked length plus 1. Not owned by pens.
class IPenColorSource {
public:
    virtual ~IPenColorSource() = default;
    virtual std::uint32_t color(const PaintState& state, float opacity, float t, const StrokeVertex& vertex,
                                float along, float length) = 0;
};

} // namespace F2::renderer::canvas
