#include "engine/ui/widgets/ITextAnimation.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/widgets/BarrelRotationTextAnimation.h"
#include "engine/ui/widgets/HorizontalSlideAnimation.h"

#include <algorithm>
#include <cmath>

namespace F2 {

using renderer::canvas::RectF;

namespace {

// The text laid out like the element's, at a horizontal offset, drawn in white into a layer over the box.
renderer::canvas::Layer* textLayer(UIElement& element, renderer::Canvas& canvas, const UString& text,
                                   float offsetX) {
    TextLayout& source = element.textLayoutForDrawing();
    const RectF box = source.box();
    if (box.width() <= 0.0f || box.height() <= 0.0f)
        return nullptr;
    TextLayout copy;
    copy.assign(source);
    copy.setTextCopy(text);
    copy.setPosition(source.x() + static_cast<std::int32_t>(offsetX), source.y());
    renderer::canvas::Layer* layer = canvas.pushLayer(box.left, box.top, box.width(), box.height());
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    canvas.drawTextLayout(copy);
    canvas.popState();
    canvas.popLayer();
    return layer;
}

void drawLayer(renderer::Canvas& canvas, renderer::canvas::Layer* layer, const RectF& rect,
               const Color& colour, float factor) {
    if (!layer)
        return;
    const float alpha = std::round(static_cast<float>(colour.a) * std::clamp(factor, 0.0f, 1.0f));
    Color tint = colour;
    tint.a = static_cast<std::uint8_t>(alpha);
    canvas.pushState();
    canvas.setBlendMode(renderer::canvas::Multiplicative);
    canvas.setBrush(renderer::canvas::Brush::solid(tint.packed()));
    canvas.drawLayer(layer, rect);
    canvas.popState();
}

} // namespace

bool ITextAnimation::advance(std::int64_t start, float duration, bool& finished, float& t) {
    t = static_cast<float>(UIEnvironment::current().elapsedMs() - start) / duration;
    // A zero duration gives no frame (0 / 0 included).
    if (finished || !(t <= 1.0f)) {
        finished = true;
        return false;
    }
    return true;
}

void ITextAnimation::drawFrame(UIElement& element, renderer::Canvas& canvas, const Color& colour,
                               const UString& oldText, const UString& newText) {
    renderer::canvas::Layer* oldLayer = textLayer(element, canvas, oldText, m_frame.oldTextX);
    renderer::canvas::Layer* newLayer = textLayer(element, canvas, newText, m_frame.newTextX);
    if (m_frame.newFirst) {
        drawLayer(canvas, newLayer, m_frame.newRect, colour, m_frame.newAlpha);
        drawLayer(canvas, oldLayer, m_frame.oldRect, colour, m_frame.oldAlpha);
    } else {
        drawLayer(canvas, oldLayer, m_frame.oldRect, colour, m_frame.oldAlpha);
        drawLayer(canvas, newLayer, m_frame.newRect, colour, m_frame.newAlpha);
    }
}

RectF scaleTextBox(const TextLayout& layout, float k) {
    RectF box = layout.box();
    const float w = box.width() * k;
    const float h = box.height() * k;
    switch (layout.horizontalAlignment()) {
    case TextLayout::AlignLeft:
        box.right = box.left + w;
        break;
    case TextLayout::AlignRight:
        box.left = box.right - w;
        break;
    case TextLayout::AlignCenter:
    case TextLayout::AlignJustify: {
        const float centre = (box.left + box.right) / 2.0f;
        box.left = centre - w / 2.0f;
        box.right = centre + w / 2.0f;
        break;
    }
    default:
        break;
    }
    switch (layout.verticalAlignment()) {
    case TextLayout::AlignTop:
        box.bottom = box.top + h;
        break;
    case TextLayout::AlignMiddle: {
        const float centre = (box.top + box.bottom) / 2.0f;
        box.top = centre - h / 2.0f;
        box.bottom = centre + h / 2.0f;
        break;
    }
    case TextLayout::AlignBottom:
        box.top = box.bottom - h;
        break;
    default:
        break;
    }
    return box;
}

std::unique_ptr<ITextAnimation> makeTextAnimation(UIElement& element, int kind, float duration,
                                                  const UString& oldText, const UString& newText,
                                                  renderer::canvas::PointF firstGap,
                                                  renderer::canvas::PointF secondGap) {
    if (firstGap == renderer::canvas::PointF{} && secondGap == renderer::canvas::PointF{}) {
        const RectF box = element.textLayoutForDrawing().box();
        firstGap = {std::max(0.0f, box.left), std::max(0.0f, box.top)};
        secondGap = {std::max(0.0f, element.getWidth() - box.right),
                     std::max(0.0f, element.getHeight() - box.bottom)};
    }
    const float travel = std::max(0.0f, std::min(firstGap.y, secondGap.y));
    duration *= animationDurationScale();
    switch (kind) {
    case 0:
    case 1:
        return std::make_unique<BarrelRotationTextAnimation>(duration, oldText, newText, kind == 0 ? 1 : 0,
                                                             travel, 75.0f, 0.0f);
    case 2:
    case 3:
        return std::make_unique<HorizontalSlideAnimation>(duration, oldText, newText, kind == 2, travel,
                                                          20.0f);
    default:
        return nullptr;
    }
}

} // namespace F2
