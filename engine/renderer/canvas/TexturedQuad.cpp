#include "engine/renderer/canvas/TexturedQuad.h"

#include "engine/renderer/api/IImage.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/Sprite.h"

#include <cmath>
#include <utility>

namespace F2::renderer::canvas {

namespace {

constexpr float kDegenerate = 1.1920929e-7f;

std::int16_t truncate16(float v) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v));
}

void cutSet(TexCoords& c, float fl, float ft, float fr, float fb) {
    const float s0 = c.s0, t0 = c.t0, s1 = c.s1, t1 = c.t1;
    c.s0 = truncate16(s0 + (s1 - s0) * fl);
    c.t0 = truncate16(t0 + (t1 - t0) * ft);
    c.s1 = truncate16(s1 + (s0 - s1) * fr);
    c.t1 = truncate16(t1 + (t0 - t1) * fb);
}

// 32768 / size in integer division, or 32767 below 2 (sizes read as signed 16-bit).
std::int32_t pendingFactor(std::uint32_t size) {
    const auto s = static_cast<std::int16_t>(size);
    return s < 2 ? 32767 : 32768 / s;
}

template <class Vertex, class Write>
void emitCorners(const Canvas& canvas, const TexturedQuad& q, Vertex* out, const RectF& reference,
                 Write write) {
    const auto [w, h] = canvas.targetSize();
    const PointF corners[4] = {{q.rect.left, q.rect.top},
                               {q.rect.left, q.rect.bottom},
                               {q.rect.right, q.rect.bottom},
                               {q.rect.right, q.rect.top}};
    const Brush& brush = canvas.state().brush;
    for (int i = 0; i < 4; ++i) {
        Vertex& v = out[i];
        v.x = 2.0f * corners[i].x / w - 1.0f;
        v.y = 1.0f - 2.0f * corners[i].y / h;
        v.color = brush.colorAt(canvas, corners[i], reference, i, 4);
        write(v, i);
    }
}

} // namespace

std::int16_t texelToCoordinate(std::uint32_t texel, std::uint32_t size) {
    if (texel >= size)
        return 32767;
    return static_cast<std::int16_t>(static_cast<std::uint64_t>(texel) * 32768u / size);
}

TexCoords texelRectToCoordinates(const TexCoords& texels, const api::IImage* texture) {
    const std::uint32_t w = texture ? texture->getWidth() : 0;
    const std::uint32_t h = texture ? texture->getHeight() : 0;
    auto at = [](std::int16_t p, std::uint32_t size) {
        return texelToCoordinate(static_cast<std::uint16_t>(p), size);
    };
    return {at(texels.s0, w), at(texels.t0, h), at(texels.s1, w), at(texels.t1, h)};
}

TexCoords spriteCoordinates(const Sprite& sprite, float fx0, float fy0, float fx1, float fy1) {
    const auto s0 = static_cast<std::int16_t>(sprite.uLeft);
    const auto t0 = static_cast<std::int16_t>(sprite.vTop);
    const auto s1 = static_cast<std::int16_t>(sprite.uRight);
    const auto t1 = static_cast<std::int16_t>(sprite.vBottom);
    const auto ds = static_cast<std::int16_t>(s1 - s0);
    const auto dt = static_cast<std::int16_t>(t1 - t0);
    return {static_cast<std::int16_t>(s0 + static_cast<std::int32_t>(ds * fx0)),
            static_cast<std::int16_t>(t0 + static_cast<std::int32_t>(dt * fy0)),
            static_cast<std::int16_t>(s1 - static_cast<std::int32_t>((1.0f - fx1) * ds)),
            static_cast<std::int16_t>(t1 - static_cast<std::int32_t>((1.0f - fy1) * dt))};
}

void TexturedQuad::clip(const RectF& clipRect) {
    if (std::fabs(rect.right - rect.left) < kDegenerate || std::fabs(rect.bottom - rect.top) < kDegenerate)
        return;
    if (rect.right < rect.left) {
        std::swap(rect.left, rect.right);
        std::swap(set0.s0, set0.s1);
        std::swap(set1.s0, set1.s1);
    }
    if (rect.top > rect.bottom) {
        std::swap(rect.top, rect.bottom);
        std::swap(set0.t0, set0.t1);
        std::swap(set1.t0, set1.t1);
    }
    const RectF inside = rect.intersected(clipRect);
    if (!inside.isEmpty()) {
        const float w = rect.right - rect.left;
        const float h = rect.bottom - rect.top;
        const float fl = std::max(inside.left - rect.left, 0.0f) / w;
        const float ft = std::max(inside.top - rect.top, 0.0f) / h;
        const float fr = std::max(rect.right - inside.right, 0.0f) / w;
        const float fb = std::max(rect.bottom - inside.bottom, 0.0f) / h;
        if (!std::isfinite(fl) || !std::isfinite(ft) || !std::isfinite(fr) || !std::isfinite(fb))
            return;
        if (!keep0)
            cutSet(set0, fl, ft, fr, fb);
        if (!keep1)
            cutSet(set1, fl, ft, fr, fb);
    }
    rect = inside;
}

void TexturedQuad::emit(const Canvas& canvas, V2T1C* out, const RectF& reference) const {
    const TexCoords c = set0;
    emitCorners(canvas, *this, out, reference, [&](V2T1C& v, int i) {
        v.s = (i < 2) ? c.s0 : c.s1;
        v.t = (i == 0 || i == 3) ? c.t0 : c.t1;
    });
}

void TexturedQuad::emit(const Canvas& canvas, V2T2C* out, const RectF& reference) const {
    const TexCoords a = set0;
    const TexCoords b = set1;
    emitCorners(canvas, *this, out, reference, [&](V2T2C& v, int i) {
        v.s0 = (i < 2) ? a.s0 : a.s1;
        v.t0 = (i == 0 || i == 3) ? a.t0 : a.t1;
        v.s1 = (i < 2) ? b.s0 : b.s1;
        v.t1 = (i == 0 || i == 3) ? b.t0 : b.t1;
    });
}

void convertPendingCoordinates(V2T1C* vertices, std::size_t count, const api::IImage* texture) {
    const std::int32_t fs = pendingFactor(texture->getWidth());
    const std::int32_t ft = pendingFactor(texture->getHeight());
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].s = static_cast<std::int16_t>(vertices[i].s * fs);
        vertices[i].t = static_cast<std::int16_t>(vertices[i].t * ft);
    }
}

void convertPendingCoordinates(V2T2C* vertices, std::size_t count, const api::IImage* texture, int set) {
    const std::int32_t fs = pendingFactor(texture->getWidth());
    const std::int32_t ft = pendingFactor(texture->getHeight());
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t& s = set == 0 ? vertices[i].s0 : vertices[i].s1;
        std::int16_t& t = set == 0 ? vertices[i].t0 : vertices[i].t1;
        s = static_cast<std::int16_t>(s * fs);
        t = static_cast<std::int16_t>(t * ft);
    }
}

} // namespace F2::renderer::canvas
