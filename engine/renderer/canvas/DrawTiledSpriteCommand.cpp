#include "engine/renderer/canvas/DrawTiledSpriteCommand.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/Sprite.h"

#include <algorithm>
#include <cmath>

namespace F2::renderer::canvas::commands {

namespace {

std::int16_t along(std::int16_t a, std::int16_t b, float f) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(a + f * (b - a)));
}

TexCoords tileCoordinates(const Sprite& sprite, float fs0, float ft0, float fs1, float ft1) {
    const auto s0 = static_cast<std::int16_t>(sprite.uLeft);
    const auto t0 = static_cast<std::int16_t>(sprite.vTop);
    const auto s1 = static_cast<std::int16_t>(sprite.uRight);
    const auto t1 = static_cast<std::int16_t>(sprite.vBottom);
    return {along(s0, s1, fs0), along(t0, t1, ft0), along(s0, s1, fs1), along(t0, t1, ft1)};
}

template <class Vertex> void writeCoordinates(Vertex& v, int corner, const TexCoords& a, const TexCoords& b) {
    const bool left = corner < 2;
    const bool top = corner == 0 || corner == 3;
    if constexpr (requires { v.s; }) {
        v.s = left ? a.s0 : a.s1;
        v.t = top ? a.t0 : a.t1;
    } else {
        v.s0 = left ? a.s0 : a.s1;
        v.t0 = top ? a.t0 : a.t1;
        v.s1 = left ? b.s0 : b.s1;
        v.t1 = top ? b.t0 : b.t1;
    }
}

} // namespace

template <class Vertex>
DrawTiledSpriteCommand<Vertex>::DrawTiledSpriteCommand(Canvas& canvas, Arena& arena, const Sprite& sprite,
                                                       const Sprite* second, const RectF& rect, int mode)
    : VectorQuadCommand<DrawTiledSpriteCommand<Vertex>, Vertex>(arena) {
    this->takeTarget(canvas);
    bindSprites(*this, sprite, second);

    const RectF R = mapRect(canvas, rect);
    const RectF Q = R.intersected(canvas.clipRectF());
    if (Q.isEmpty()) {
        this->flags |= kCommandEmpty;
        return;
    }
    const float W = sprite.width * sprite.scale;
    const float H = sprite.height * sprite.scale;
    const PointF zero = canvas.toPixels({0.0f, 0.0f});
    auto pixels = [&](float x, float y) {
        const PointF p = canvas.toPixels({x, y});
        return PointF{p.x - zero.x, p.y - zero.y};
    };
    const PointF tile = pixels(W, H);
    const PointF step = pixels(W + sprite.padding[0], H + sprite.padding[1]);
    const float e = canvas.currentScale();
    const float tw = tile.x, th = tile.y, sx = step.x, sy = step.y;
    if (!(tw > 0.0f && th > 0.0f && sx > 0.0f && sy > 0.0f)) {
        this->bounds = roundOut(Q);
        return;
    }

    PointF rowShift, columnShift;
    const bool rowsShift = sprite.tileOffset != 0 && sprite.tileOffsetAxis != 0;
    const bool columnsShift = sprite.tileOffset != 0 && sprite.tileOffsetAxis == 0;
    if (rowsShift)
        rowShift = pixels(-float(sprite.tileOffset), 0.0f);
    if (columnsShift)
        columnShift = pixels(0.0f, -float(sprite.tileOffset));
    // Parity 0 shifts the odd rows (columns), 1 the even ones.
    auto shifted = [&](std::int64_t index) {
        const bool odd = (index % 2) != 0;
        return sprite.tileOffsetParity == 0 ? odd : !odd;
    };

    const bool repeatAcross = mode == 4 || mode == 6;
    const bool repeatDown = mode == 5 || mode == 6;
    const double across = std::ceil(Q.width() / sx) + (rowsShift ? 1 : 0);
    const double perRow = repeatAcross ? 4.0 * across + 4.0 : 4.0;
    const double down = repeatDown ? std::ceil(Q.height() / sy) + (columnsShift ? 1 : 0) + 1 : 1.0;
    const std::size_t budget =
        static_cast<std::size_t>(std::min<double>(perRow * down, static_cast<double>(kMaxVertices)));
    this->vertices.reserve(budget);

    const auto j0 = static_cast<std::int64_t>(std::floor((Q.left - R.left) / sx));
    const auto i0 = static_cast<std::int64_t>(std::floor((Q.top - R.top) / sy));
    const Brush& brush = canvas.state().brush;
    const auto [targetW, targetH] = canvas.targetSize();
    std::size_t written = 0;
    const int count = static_cast<int>(budget);
    for (std::int64_t j = j0; written + 4 <= budget; ++j) {
        float smallestX = R.left + j * sx;
        for (std::int64_t i = i0; written + 4 <= budget; ++i) {
            const float x = R.left + j * sx + (rowsShift && shifted(i) ? rowShift.x : 0.0f);
            const float y = R.top + i * sy + (columnsShift && shifted(j) ? columnShift.y : 0.0f);
            smallestX = std::min(smallestX, x);
            if (y >= Q.bottom - e)
                break;
            if (!(x < Q.right - e && x + tw >= Q.left + e && y + th >= Q.top + e))
                continue;
            const RectF visible{std::max(Q.left, x), std::max(Q.top, y), std::min(x + tw, Q.right),
                                std::min(y + th, Q.bottom)};
            const float fs0 = (visible.left - x) / tw;
            const float fs1 = (visible.right - x) / tw;
            const float ft0 = (visible.top - y) / th;
            const float ft1 = (visible.bottom - y) / th;
            const TexCoords a = tileCoordinates(sprite, fs0, ft0, fs1, ft1);
            const TexCoords b = second ? tileCoordinates(*second, fs0, ft0, fs1, ft1) : TexCoords::none();
            const PointF corners[4] = {{visible.left, visible.top},
                                       {visible.left, visible.bottom},
                                       {visible.right, visible.bottom},
                                       {visible.right, visible.top}};
            this->vertices.resize(written + 4);
            for (int c = 0; c < 4; ++c) {
                Vertex& v = this->vertices[written + c];
                v.x = 2.0f * corners[c].x / targetW - 1.0f;
                v.y = 1.0f - 2.0f * corners[c].y / targetH;
                v.color = brush.colorAt(canvas, corners[c], R, static_cast<int>(written) + c, count);
                writeCoordinates(v, c, a, b);
            }
            written += 4;
        }
        if (smallestX > Q.right)
            break;
    }
    this->vertices.resize(written);
    this->bounds = roundOut(Q);
}

template class DrawTiledSpriteCommand<V2T1C>;
template class DrawTiledSpriteCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands
