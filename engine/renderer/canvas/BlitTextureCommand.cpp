#include "engine/renderer/canvas/BlitTextureCommand.h"

#include "engine/renderer/api/ITexture2D.h"

namespace F2::renderer::canvas::commands {

template <class Vertex>
BlitTextureCommand<Vertex>::BlitTextureCommand(Canvas& canvas, std::uint8_t blendIndex, const Layer& layer,
                                               const RectF& rect) {
    this->takeTarget(canvas);
    this->effectIndex = blendIndex;
    this->texture0 = layer.texture;
    const RectF mapped = mapRect(canvas, rect);
    TexturedQuad quad;
    quad.rect = mapped;
    quad.set0 = {static_cast<std::int16_t>(layer.uv[0]), static_cast<std::int16_t>(layer.uv[1]),
                 static_cast<std::int16_t>(layer.uv[2]), static_cast<std::int16_t>(layer.uv[3])};
    finishQuad(canvas, *this, quad, this->vertices, mapped);
}

template <class Vertex>
BlitTextureCommand<Vertex>::BlitTextureCommand(Canvas& canvas, api::ITexture2D* texture, const RectF& rect,
                                               const TexCoords& texels) {
    this->takeTarget(canvas);
    this->texture0 = texture;
    const RectF mapped = mapRect(canvas, rect);
    TexturedQuad quad;
    quad.rect = mapped;
    quad.set0 = texelRectToCoordinates(texels, texture);
    finishQuad(canvas, *this, quad, this->vertices, mapped);
}

template class BlitTextureCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
