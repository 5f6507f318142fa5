#include "engine/renderer/canvas/DrawNinePatchCommand.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/Sprite.h"

#include <algorithm>

namespace F2::renderer::canvas::commands {

namespace {

// 32768 / size in integer division, 32767 below 2.
std::int32_t texelStep(std::uint32_t size) {
    return size < 2 ? 32767 : static_cast<std::int32_t>(32768u / size);
}

// The coordinates of a texel cell of a sprite: its own rectangle when it has no texture yet.
TexCoords cellCoordinates(const Sprite& sprite, const float (&cell)[4]) {
    const TexCoords whole{static_cast<std::int16_t>(sprite.uLeft), static_cast<std::int16_t>(sprite.vTop),
                          static_cast<std::int16_t>(sprite.uRight),
                          static_cast<std::int16_t>(sprite.vBottom)};
    if (!sprite.texture)
        return whole;
    const std::int32_t q = texelStep(sprite.texture->getWidth());
    const std::int32_t r = texelStep(sprite.texture->getHeight());
    auto at = [](std::int32_t start, float texel, std::int32_t step) {
        return static_cast<std::int16_t>(start + static_cast<std::int32_t>(texel) * step);
    };
    return {at(whole.s0, cell[0], q), at(whole.t0, cell[1], r), at(whole.s0, cell[2], q),
            at(whole.t0, cell[3], r)};
}

} // namespace

template <class Vertex>
DrawNinePatchCommand<Vertex>::DrawNinePatchCommand(Canvas& canvas, Arena& arena, const Sprite& sprite,
                                                   const Sprite* second, const RectF& rect,
                                                   const std::int16_t (&margins)[4])
    : VectorQuadCommand<DrawNinePatchCommand<Vertex>, Vertex>(arena) {
    this->takeTarget(canvas);
    this->vertices.reserve(36);
    bindSprites(*this, sprite, second);

    const float half = 0.5f * std::min(rect.width(), rect.height());
    const float k = sprite.scale;
    const float dl = std::min(margins[0] * k, half);
    const float dt = std::min(margins[1] * k, half);
    const float dr = std::min(margins[2] * k, half);
    const float db = std::min(margins[3] * k, half);
    float xs[4] = {rect.left, rect.left + dl, rect.right - dr, rect.right};
    float ys[4] = {rect.top, rect.top + dt, rect.bottom - db, rect.bottom};
    if (xs[1] > xs[2])
        xs[1] = xs[2] = (rect.left + rect.right) * 0.5f;
    if (ys[1] > ys[2])
        ys[1] = ys[2] = (rect.top + rect.bottom) * 0.5f;

    const std::int32_t w = sprite.width;
    const std::int32_t h = sprite.height;
    float us[4] = {0.0f, float(margins[0]), float(w - margins[2]), float(w)};
    float vs[4] = {0.0f, float(margins[1]), float(h - margins[3]), float(h)};
    if (w - margins[2] < margins[0])
        us[1] = us[2] = float(w / 2);
    if (h - margins[3] < margins[1])
        vs[1] = vs[2] = float(h / 2);

    const RectF reference = mapRect(canvas, rect);
    const RectF clip = canvas.clipRectF();
    RectF drawn;
    if (!(clip.right < clip.left || clip.bottom < clip.top)) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const float cell[4] = {us[column], vs[row], us[column + 1], vs[row + 1]};
                TexturedQuad quad;
                quad.rect = mapRect(canvas, {xs[column], ys[row], xs[column + 1], ys[row + 1]});
                quad.set0 = cellCoordinates(sprite, cell);
                quad.keep0 = sprite.texture == nullptr;
                if (second) {
                    quad.set1 = cellCoordinates(*second, cell);
                    quad.keep1 = second->texture == nullptr;
                }
                quad.clip(clip);
                if (quad.rect.isEmpty())
                    continue;
                const std::size_t at = this->vertices.size();
                this->vertices.resize(at + 4);
                quad.emit(canvas, this->vertices.data() + at, reference);
                drawn = drawn.united(quad.rect);
            }
        }
    }
    if (this->vertices.empty())
        this->flags |= kCommandEmpty;
    else
        this->bounds = roundOut(drawn);
}

template class DrawNinePatchCommand<V2T1C>;
template class DrawNinePatchCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands
