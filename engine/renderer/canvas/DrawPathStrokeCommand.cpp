#include "engine/renderer/canvas/DrawPathStrokeCommand.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/ColorSources.h"
#include "engine/renderer/canvas/CommandSupport.h"

#include <algorithm>
#include <cmath>

namespace F2::renderer::canvas::commands {

template <class Vertex>
DrawPathStrokeCommand<Vertex>::DrawPathStrokeCommand(Canvas& canvas, Arena& arena, const RectF& visible,
                                                     StrokeGeometry& geometry, bool needsClip)
    : indices(ArenaAllocator<std::uint16_t>(arena))
    , vertices(ArenaAllocator<Vertex>(arena)) {
    takeTarget(canvas);
    topology = geometry.strip ? 2 : 1;
    vertexFormat = static_cast<std::uint8_t>(VertexFormatOf<Vertex>::value);
    bounds = roundOut(visible);
    const PaintState& state = canvas.state();
    const Pen& pen = state.pen;
    const float opacity = std::clamp(state.opacity, 0.0f, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(opacity * static_cast<float>(pen.color >> 24) + 0.5f);
    const std::uint32_t base = (pen.color & 0x00FFFFFFu) | (alpha << 24);
    const std::size_t count = geometry.vertices.size();
    const float length = count ? std::fabs(geometry.vertices.back().along) : 0.0f;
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
                                                           static_cast<float>(i) / static_cast<float>(count),
                                                           s, s.along, length)
                                  : base;
    }
    if (needsClip)
        clip = CommandClip::from(canvas.clipRect());
    indices = std::move(geometry.indices);
}

template <class Vertex> void DrawPathStrokeCommand<Vertex>::execute(BatchRenderer& renderer) {
    for (ChainableCommand* piece = this; piece; piece = piece->chainFirst) {
        auto* stroke = static_cast<DrawPathStrokeCommand*>(piece);
        renderer.drawIndexedTriangles(*this, stroke->vertices.data(),
                                      static_cast<std::uint32_t>(stroke->vertices.size() * sizeof(Vertex)),
                                      stroke->indices.data(),
                                      static_cast<std::uint32_t>(stroke->indices.size()));
    }
}

template <class Vertex>
ChainableCommand* DrawPathStrokeCommand<Vertex>::cloneOne(Canvas& canvas, Arena& arena,
                                                          const RectF& rect) const {
    auto* copy = arena.make<DrawPathStrokeCommand>(*this);
    if (!copy)
        return nullptr;
    copy->indices =
        ArenaVector<std::uint16_t>(indices.begin(), indices.end(), ArenaAllocator<std::uint16_t>(arena));
    copy->vertices = ArenaVector<Vertex>(vertices.begin(), vertices.end(), ArenaAllocator<Vertex>(arena));
    copy->chainFirst = copy->chainLast = nullptr;
    const Retarget retarget = makeRetarget(canvas, *this, rect);
    retargetVertices(copy->vertices.data(), copy->vertices.size(), retarget);
    finishCopy(canvas, *copy, *this, rect, retarget);
    return copy;
}

template class DrawPathStrokeCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
