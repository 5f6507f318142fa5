#include "engine/renderer/canvas/BlitYUVFrameCommand.h"

#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/DrawScaledSpriteCommand.h"

namespace F2::renderer::canvas::commands {

template <class Vertex>
BlitYUVFrameCommand<Vertex>::BlitYUVFrameCommand(Canvas& canvas, api::ITexture2D* y, api::ITexture2D* u,
                                                 api::ITexture2D* v, const RectF& rect, int fitMode) {
    this->takeTarget(canvas);
    this->texture0 = y;
    this->texture1 = u;
    texture2 = v;
    const float w = y ? static_cast<float>(y->getWidth()) : 0.0f;
    const float h = y ? static_cast<float>(y->getHeight()) : 0.0f;
    const FitResult fit = fitPicture(rect, w, h, fitMode);
    if (!fit.valid)
        return; // no vertices: draws nothing
    TexturedQuad quad;
    quad.rect = mapRect(canvas, fit.rect);
    quad.set0 = {static_cast<std::int16_t>(fit.fx0 * 32767.0f), static_cast<std::int16_t>(fit.fy0 * 32767.0f),
                 static_cast<std::int16_t>(fit.fx1 * 32767.0f),
                 static_cast<std::int16_t>(fit.fy1 * 32767.0f)};
    const RectF reference = quad.rect;
    finishQuad(canvas, *this, quad, this->vertices, reference);
}

template <class Vertex> void BlitYUVFrameCommand<Vertex>::execute(BatchRenderer& renderer) {
    static constexpr int kWholeRange[4] = {0, -1, 0, -1};
    if (api::ICommandBufferBuilder* builder = renderer.flushAndGetBuilder(); builder && texture2)
        builder->setTexture(2, texture2, kWholeRange);
    renderer.drawVertices(*this, this->vertices, sizeof(this->vertices));
}

template class BlitYUVFrameCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
