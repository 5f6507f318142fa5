#include "engine/renderer/canvas/DrawScaledSpriteCommand.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/Sprite.h"

#include <algorithm>
#include <utility>

namespace F2::renderer::canvas::commands {

FitResult fitPicture(const RectF& r, float iw, float ih, int mode) {
    FitResult fit;
    fit.rect = r;
    const float rw = r.width();
    const float rh = r.height();
    switch (mode) {
    case 0:
        break;
    case 1: {
        const float mx = std::max((rw - iw) / 2.0f, 0.0f);
        const float my = std::max((rh - ih) / 2.0f, 0.0f);
        fit.rect = {r.left + mx, r.top + my, r.right - mx, r.bottom - my};
        const float cx = std::max((iw - rw) / (2.0f * iw), 0.0f);
        const float cy = std::max((ih - rh) / (2.0f * ih), 0.0f);
        fit.fx0 = cx;
        fit.fy0 = cy;
        fit.fx1 = 1.0f - cx;
        fit.fy1 = 1.0f - cy;
        break;
    }
    case 2: {
        const float kx = rw / iw;
        const float ky = rh / ih;
        if (kx > ky)
            fit.fy1 = ky / kx;
        else
            fit.fx1 = kx / ky;
        break;
    }
    case 3: {
        const float kx = rw / iw;
        const float ky = rh / ih;
        const float w = kx > ky ? rw * ky / kx : rw;
        const float h = kx > ky ? rh : rh * kx / ky;
        fit.rect = {r.left, r.top, r.left + w, r.top + h};
        break;
    }
    default:
        fit.valid = false;
        break;
    }
    return fit;
}

template <class Vertex>
DrawScaledSpriteCommand<Vertex>::DrawScaledSpriteCommand(Canvas& canvas, const Sprite& sprite,
                                                         const Sprite* second, const RectF& rect, int mode) {
    this->takeTarget(canvas);
    bindSprites(*this, sprite, second);
    FitResult fit = fitPicture(rect, sprite.width, sprite.height, mode);
    RectF mapped = mapRect(canvas, fit.rect);
    // A mirroring transform mirrors the picture.
    if (mapped.left > mapped.right) {
        std::swap(mapped.left, mapped.right);
        std::swap(fit.fx0, fit.fx1);
    }
    if (mapped.top > mapped.bottom) {
        std::swap(mapped.top, mapped.bottom);
        std::swap(fit.fy0, fit.fy1);
    }
    if (outsideClip(canvas, mapped)) {
        this->flags |= kCommandEmpty;
        return;
    }
    TexturedQuad quad;
    quad.rect = mapped;
    quad.set0 = spriteCoordinates(sprite, fit.fx0, fit.fy0, fit.fx1, fit.fy1);
    quad.keep0 = this->pending0;
    if (second) {
        quad.set1 = spriteCoordinates(*second, fit.fx0, fit.fy0, fit.fx1, fit.fy1);
        quad.keep1 = this->pending1;
    }
    finishQuad(canvas, *this, quad, this->vertices, mapped);
}

template class DrawScaledSpriteCommand<V2T1C>;
template class DrawScaledSpriteCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands
