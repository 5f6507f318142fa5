#include "engine/renderer/canvas/DrawQuadsStreamCommand.h"

#include "engine/renderer/canvas/QuadStream.h"

#include <algorithm>

namespace F2::renderer::canvas::commands {

template <class Vertex>
DrawQuadsStreamCommand<Vertex>::DrawQuadsStreamCommand(Canvas& canvas, Arena& arena, const QuadStream& stream,
                                                       api::IImage* texture0, api::IImage* texture1)
    : VectorQuadCommand<DrawQuadsStreamCommand<Vertex>, Vertex>(arena) {
    this->takeTarget(canvas);
    this->texture0 = texture0;
    this->texture1 = texture1;
    const std::size_t quads = std::min(stream.quads.size(), kMaxQuads);
    this->vertices.reserve(4 * quads);
    const Transform& t = canvas.currentTransform();
    const RectF clip = canvas.clipRectF();
    RectF drawn;
    if (!clip.isEmpty() && !(clip.right < clip.left) && !(clip.bottom < clip.top)) {
        for (std::size_t i = 0; i < quads; ++i) {
            TexturedQuad quad = stream.quads[i];
            if (quad.rect.isEmpty())
                continue;
            const PointF a = canvas.toPixels(t.map({quad.rect.left, quad.rect.top}));
            const PointF b = canvas.toPixels(t.map({quad.rect.right, quad.rect.bottom}));
            quad.rect = {a.x, a.y, b.x, b.y};
            quad.clip(clip);
            if (quad.rect.isEmpty())
                continue;
            const std::size_t at = this->vertices.size();
            this->vertices.resize(at + 4);
            quad.emit(canvas, this->vertices.data() + at, quad.rect);
            drawn = drawn.united(quad.rect);
        }
    }
    this->bounds = roundOut(drawn);
    if (this->vertices.empty())
        this->flags |= kCommandEmpty;
}

template class DrawQuadsStreamCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
