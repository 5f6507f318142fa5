#include "engine/renderer/canvas/DrawPathStrokeCommand.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/ColorSources.h"
#include "engine/renderer/canvas/CommandSupport.h"

#include <algorithm>
#include <cmath>

namespace F2::renderer::canvas::commands {

template <class Vertex>
DrawPathStrokeCommand<Vertex>::DrawPathStrokeCommand(Canvas& canvas, Arena& arena, const RectF& visible,
                                                     StrokeGeometry& geometry, bool needsClip,
                                                     std::size_t firstVertex, std::size_t vertexTotal,
                                                     float length)
    : ChainedPathCommand<DrawPathStrokeCommand<Vertex>, Vertex>(arena) {
    this->takeTarget(canvas);
    this->topology = geometry.strip ? 2 : 1;
    this->bounds = roundOut(visible);
    auto& vertices = this->vertices;
    const PaintState& state = canvas.state();
    const Pen& pen = state.pen;
    const float opacity = std::clamp(state.opacity, 0.0f, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(opacity * static_cast<float>(pen.color >> 24) + 0.5f);
    const std::uint32_t base = (pen.color & 0x00FFFFFFu) | (alpha << 24);
    const std::size_t count = geometry.vertices.size();
    vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const StrokeVertex& s = geometry.vertices[i];
        const auto position = canvas.toTargetCoordinates({s.x, s.y});
        Vertex& v = vertices[i];
        v.x = position[0];
        v.y = position[1];
        // The edge as -1 or +1, and the inverse of the local width for the edge smoothing.
        v.s = s.along > 0.0f ? static_cast<std::int16_t>(-32768) : static_cast<std::int16_t>(32767);
        v.t = static_cast<std::int16_t>(32767.0f / s.across);
        v.color = pen.colorSource ? pen.colorSource->color(state, state.opacity,
                                                           static_cast<float>(firstVertex + i) /
                                                               static_cast<float>(vertexTotal),
                                                           s, s.along, length)
                                  : base;
    }
    if (needsClip)
        this->clip = CommandClip::from(canvas.clipRect());
    this->indices = std::move(geometry.indices);
}

template class DrawPathStrokeCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
