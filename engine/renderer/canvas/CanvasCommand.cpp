#include "engine/renderer/canvas/CanvasCommand.h"

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandSupport.h"
#include "engine/renderer/canvas/CommandsList.h"

#include <algorithm>

namespace F2::renderer::canvas {

CommandClip CommandClip::from(const PixelRect& r) {
    return {(r.left & 0xFFFF) | ((r.top & 0xFFFF) << 16), (r.right & 0xFFFF) | ((r.bottom & 0xFFFF) << 16)};
}

void CanvasCommand::takeTarget(const Canvas& canvas) {
    viewportSize[0] = canvas.pixelWidth();
    viewportSize[1] = canvas.pixelHeight();
    scale = canvas.currentScale();
    const auto [w, h] = canvas.targetSize();
    targetSize[0] = w;
    targetSize[1] = h;
}

std::uint32_t textureUsageBits(std::uint32_t spriteFlags, bool second) {
    std::uint32_t bits = 0;
    if (spriteFlags & 0x90)
        bits |= 0x100;
    if (spriteFlags & 0x48)
        bits |= 0x200;
    if (spriteFlags & 0x120)
        bits |= 0x400;
    return second ? bits << 3 : bits;
}

Retarget makeRetarget(const Canvas& canvas, const CanvasCommand& source, const RectF& rect) {
    Retarget r;
    const float current = canvas.currentScale();
    r.ratio = current != 0.0f ? source.scale / current : 1.0f;
    r.sourceWidth =
        source.targetSize[0] > 0.0f ? source.targetSize[0] : static_cast<float>(source.viewportSize[0]);
    r.sourceHeight =
        source.targetSize[1] > 0.0f ? source.targetSize[1] : static_cast<float>(source.viewportSize[1]);
    r.left = rect.isEmpty() ? 0.0f : rect.left;
    r.top = rect.isEmpty() ? 0.0f : rect.top;
    const PointF origin = canvas.destinationOrigin();
    r.originX = origin.x;
    r.originY = origin.y;
    const auto [w, h] = canvas.targetSize();
    r.width = w;
    r.height = h;
    return r;
}

void finishCopy(const Canvas& canvas, CanvasCommand& copy, const CanvasCommand& source, const RectF& rect,
                const Retarget& retarget) {
    copy.takeTarget(canvas);
    copy.prev = copy.next = nullptr;
    if (!source.bounds.isEmpty()) {
        const RectF b = toRectF(source.bounds);
        const PointF a = retarget.pixel({b.left, b.top});
        const PointF c = retarget.pixel({b.right, b.bottom});
        copy.bounds = roundOut({a.x, a.y, c.x, c.y});
    }
    // The clip is carried over in the destination's own pixels: relative to the rectangle's origin while it
    // is fitted to the rectangle, then placed at the destination origin.
    if (source.clip.isSet()) {
        const PointF a =
            retarget.pixel({static_cast<float>(source.clip.left()), static_cast<float>(source.clip.top())});
        const PointF c = retarget.pixel(
            {static_cast<float>(source.clip.right()), static_cast<float>(source.clip.bottom())});
        const RectF relative{a.x - retarget.originX, a.y - retarget.originY, c.x - retarget.originX,
                             c.y - retarget.originY};
        const PixelRect fitted = roundOut(relative);
        copy.clip = CommandClip::from(fitted);
    }
    fitClipToRect(copy, rect, source.scale);
    const auto ox = static_cast<std::uint32_t>(std::max(0.0f, retarget.originX));
    const auto oy = static_cast<std::uint32_t>(std::max(0.0f, retarget.originY));
    copy.clip = CommandClip::from(
        {copy.clip.left() + ox, copy.clip.top() + oy, copy.clip.right() + ox, copy.clip.bottom() + oy});
}

} // namespace F2::renderer::canvas

namespace F2::renderer::canvas {

RectF mapRect(const Canvas& canvas, const RectF& rect) {
    const Transform& t = canvas.currentTransform();
    const PointF a = canvas.toPixels(t.map({rect.left, rect.top}));
    const PointF b = canvas.toPixels(t.map({rect.right, rect.bottom}));
    return {a.x, a.y, b.x, b.y};
}

RectF mapRectOrdered(const Canvas& canvas, const RectF& rect) {
    const RectF m = mapRect(canvas, rect);
    return {std::min(m.left, m.right), std::min(m.top, m.bottom), std::max(m.left, m.right),
            std::max(m.top, m.bottom)};
}

bool outsideClip(const Canvas& canvas, const RectF& r) {
    const RectF clip = canvas.clipRectF();
    return r.left >= clip.right || r.top >= clip.bottom || clip.left >= r.right || clip.top >= r.bottom;
}

} // namespace F2::renderer::canvas
