#include "engine/renderer/canvas/DrawQuadWithoutTextureCommand.h"

namespace F2::renderer::canvas::commands {

template <class Vertex>
DrawQuadWithoutTextureCommand<Vertex>::DrawQuadWithoutTextureCommand(Canvas& canvas, const RectF& rect) {
    this->takeTarget(canvas);
    const RectF ordered = mapRectOrdered(canvas, rect);
    if (outsideClip(canvas, ordered)) {
        this->flags |= kCommandEmpty;
        return;
    }
    TexturedQuad quad;
    quad.rect = ordered;
    quad.set0 = TexCoords::unit();
    finishQuad(canvas, *this, quad, this->vertices, ordered);
}

template class DrawQuadWithoutTextureCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
