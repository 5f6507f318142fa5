#include "engine/renderer/canvas/DrawGaussStepCommand.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace F2::renderer::canvas::commands {

namespace {

float unitClamp(float v) {
    if (std::isnan(v))
        return 1.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

template <class Vertex>
DrawGaussStepCommand<Vertex>::DrawGaussStepCommand(Canvas& canvas, std::uint8_t effectIndex,
                                                   const Layer& source, const GaussFilter& filter,
                                                   const RectF& rect, bool uvLeftBottom) {
    this->takeTarget(canvas);
    this->effectIndex = effectIndex;
    this->texture0 = source.texture;
    std::memcpy(parameters, filter.stepSize, sizeof(filter.stepSize));
    std::memcpy(parameters + 4, filter.weight, sizeof(filter.weight));
    std::memcpy(parameters + 8, filter.third, sizeof(filter.third));
    lookups = filter.lookups;

    const float wt = source.targetWidth;
    const float ht = source.targetHeight;
    const float x = source.x;
    const float y = source.y;
    const float w = source.pixelWidth;
    const float h = source.pixelHeight;
    renderTargetBounds[0] = unitClamp(x / wt);
    renderTargetBounds[2] = unitClamp((x + w - 0.5f) / wt);
    if (uvLeftBottom) {
        renderTargetBounds[1] = unitClamp((ht - h - y - 0.5f) / ht);
        renderTargetBounds[3] = unitClamp((ht - y) / ht);
    } else {
        renderTargetBounds[1] = unitClamp(y / ht);
        renderTargetBounds[3] = unitClamp((y + h - 0.5f) / ht);
    }

    TexturedQuad quad;
    quad.rect = mapRect(canvas, rect);
    quad.set0 = {static_cast<std::int16_t>(source.uv[0]), static_cast<std::int16_t>(source.uv[1]),
                 static_cast<std::int16_t>(source.uv[2]), static_cast<std::int16_t>(source.uv[3])};
    const RectF reference = quad.rect;
    finishQuad(canvas, *this, quad, this->vertices, reference);
}

template <class Vertex> void DrawGaussStepCommand<Vertex>::execute(BatchRenderer& renderer) {
    renderer.drawGaussStep(*this, this->vertices, sizeof(this->vertices), parameters, renderTargetBounds);
}

template class DrawGaussStepCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands
