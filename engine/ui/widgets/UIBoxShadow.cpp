#include "engine/ui/widgets/UIBoxShadow.h"

#include "engine/base/Logger.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/BoxShadowGradient.h"

#include <algorithm>
#include <cmath>

namespace F2 {

using renderer::canvas::RectF;

namespace {

// The canvas's colours have red in the low byte.
std::uint32_t canvasColor(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r | (g << 8) | (b << 16) | (a << 24);
}

} // namespace

UIBoxShadow::UIBoxShadow(float hOffset, float vOffset, float blur, float spread, std::uint32_t argb,
                         bool inset)
    : m_hOffset(hOffset)
    , m_vOffset(vOffset)
    , m_blur(blur)
    , m_spread(spread)
    , m_color(argb)
    , m_inset(inset)
    , m_valid(true) {}

UIBoxShadow::UIBoxShadow(std::string_view text)
    : m_source(text) {
    if (text == "none" || text == "initial")
        return;
    using namespace core::css;
    const CSSValuePtr value = parseValue(text.data(), text.size());
    if (!value || value->type() != CSSValue::Array || static_cast<const CSSArray&>(*value).size() < 2) {
        getLogger().error("Failed to parse UIBoxShadow '{}', h-position and v-position are mandatory", text);
        return;
    }
    const auto& items = static_cast<const CSSArray&>(*value).items();
    if (!cssLengthValue(items[0], m_hOffset) || !cssLengthValue(items[1], m_vOffset)) {
        getLogger().error("Failed to parse UIBoxShadow '{}', invalid position format", text);
        return;
    }
    for (std::size_t i = 2; i < items.size(); ++i) {
        const CSSValue* item = items[i].get();
        float number = 0.0f;
        if (i == 2 && cssLengthValue(item, number)) {
            m_blur = number;
            continue;
        }
        if (i == 3 && cssLengthValue(item, number)) {
            m_spread = number;
            continue;
        }
        if (item && item->type() == CSSValue::Color) {
            const std::uint32_t rgba = static_cast<const CSSColor*>(item)->color();
            const std::uint32_t r = rgba & 0xFF, g = (rgba >> 8) & 0xFF, b = (rgba >> 16) & 0xFF,
                                a = rgba >> 24;
            m_color = (a << 24) | (r << 16) | (g << 8) | b;
            continue;
        }
        if (item && item->type() == CSSValue::String &&
            static_cast<const CSSString*>(item)->text() == "inset") {
            m_inset = true;
            continue;
        }
        getLogger().error("Failed to parse UIBoxShadow '{}', unsupported argument type at {}", text, i);
        return;
    }
    m_valid = true;
}

renderer::canvas::RectF UIBoxShadow::bounds(renderer::Canvas& canvas, UIElement& element) const {
    const float width = element.getWidth();
    const float height = element.getHeight();
    if (m_inset)
        return {0.0f, 0.0f, width, height};
    const float radius = std::max(0.0f, std::ceil(m_blur - 0.5f));
    return canvas.blurredBounds(radius, m_hOffset - m_spread, m_vOffset - m_spread, width + 2.0f * m_spread,
                                height + 2.0f * m_spread, {1.0f, 1.0f});
}

UIBoxShadow::~UIBoxShadow() {
    releaseCache();
}

void UIBoxShadow::releaseCache() {
    if (m_cache && m_cacheCanvas)
        m_cacheCanvas->releaseCachedLayer(m_cache);
    m_cache = nullptr;
    m_cacheCanvas = nullptr;
}

void UIBoxShadow::release() {
    releaseCache();
    m_source.clear();
}

void UIBoxShadow::drawSilhouette(renderer::Canvas& canvas, UIElement& element, float x, float y, float width,
                                 float height) {
    const float w = element.getWidth();
    const float h = element.getHeight();
    canvas.pushState();
    canvas.pushTransform();
    renderer::canvas::Transform& transform = canvas.currentTransform();
    transform.translate(x, y);
    if (!transform.full) {
        transform.m[2] *= width / w;
        transform.m[3] *= height / h;
    }
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    element.renderForShadow(canvas);
    canvas.popTransform();
    canvas.popState();
}

renderer::canvas::Layer* UIBoxShadow::beginCache(renderer::Canvas& canvas, float width, float height) const {
    renderer::canvas::Layer* target = canvas.pushCachedLayer(0.0f, 0.0f, width, height);
    if (!target)
        return nullptr;
    if (target->width < 2 || target->height < 2) {
        canvas.popLayer();
        canvas.releaseCachedLayer(target);
        return nullptr;
    }
    canvas.setBrush(renderer::canvas::Brush::solid(canvasColor(m_color)));
    canvas.fillRect({0.0f, 0.0f, width, height});
    return target;
}

void UIBoxShadow::renderOuter(renderer::Canvas& canvas, UIElement& element, float w, float h) {
    const float radius = std::max(0.0f, std::ceil(m_blur - 0.5f));
    const float W = w + 2.0f * m_spread, H = h + 2.0f * m_spread;
    if (!(W > 0.0f && H > 0.0f && w > 0.0f && h > 0.0f))
        return;
    const RectF b = canvas.blurredBounds(radius, 0.0f, 0.0f, W, H, {1.0f, 1.0f});
    if (b.width() <= 0.0f || b.height() <= 0.0f)
        return;
    renderer::canvas::Layer* target = beginCache(canvas, b.width(), b.height());
    if (!target)
        return;
    // The mask: the silhouette grown by the spread, blurred; it keeps the colour where it covers.
    canvas.beginBlurredLayer(radius, -b.left, -b.top, W, H, true);
    drawSilhouette(canvas, element, -b.left, -b.top, W, H);
    renderer::canvas::Layer* mask = canvas.endBlurredLayer();
    if (mask) {
        canvas.pushState();
        canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        canvas.setBlendMode(renderer::canvas::MulAlpha);
        canvas.drawLayer(mask, {0.0f, 0.0f, b.width(), b.height()});
        canvas.popState();
    }
    canvas.popLayer();
    m_cache = target;
    m_cacheCanvas = &canvas;
    m_cacheRect = {m_hOffset - m_spread + b.left, m_vOffset - m_spread + b.top, b.width(), b.height()};
}

void UIBoxShadow::renderInset(renderer::Canvas& canvas, UIElement& element, float w, float h) {
    const float radius = std::max(0.0f, std::ceil(m_blur - 0.5f));
    const float innerW = w - 2.0f * m_spread, innerH = h - 2.0f * m_spread;
    const RectF b = canvas.blurredBounds(radius, 0.0f, 0.0f, innerW, innerH, {1.0f, 1.0f});
    if (!(innerW > 0.0f && innerH > 0.0f) || b.width() <= 0.0f || b.height() <= 0.0f) {
        // Nothing of the element is left uncovered: it is all shadow.
        canvas.pushState();
        canvas.setBrush(renderer::canvas::Brush::solid(canvasColor(m_color)));
        canvas.fillRect({0.0f, 0.0f, w, h});
        canvas.popState();
        return;
    }
    renderer::canvas::Layer* target = beginCache(canvas, w, h);
    if (!target)
        return;
    // The mask: the silhouette shrunk by the spread and blurred; it removes the colour where it covers.
    canvas.beginBlurredLayer(radius, -b.left, -b.top, innerW, innerH, true);
    drawSilhouette(canvas, element, -b.left, -b.top, innerW, innerH);
    renderer::canvas::Layer* mask = canvas.endBlurredLayer();
    if (mask) {
        const float x = m_spread + m_hOffset + b.left, y = m_spread + m_vOffset + b.top;
        canvas.pushState();
        canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
        canvas.setBlendMode(renderer::canvas::InvMulAlpha);
        canvas.drawLayer(mask, {x, y, x + b.width(), y + b.height()});
        canvas.popState();
    }
    canvas.popLayer();
    m_cache = target;
    m_cacheCanvas = &canvas;
    m_cacheRect = {0.0f, 0.0f, w, h};
}

void UIBoxShadow::draw(renderer::Canvas& canvas, UIElement& element) {
    if (!m_valid)
        return;
    const float w = element.getWidth();
    const float h = element.getHeight();
    const RectF rect{0.0f, 0.0f, w, h};
    constexpr float kTolerance = 2.3841858e-7f; // 2^-22
    const bool moved = std::fabs(rect.left - m_elementRect.left) > kTolerance ||
                       std::fabs(rect.top - m_elementRect.top) > kTolerance ||
                       std::fabs(rect.right - m_elementRect.right) > kTolerance ||
                       std::fabs(rect.bottom - m_elementRect.bottom) > kTolerance;
    if (moved || (m_cache && (m_cache->targetIndex == 255 || m_cacheCanvas != &canvas)))
        releaseCache();
    m_elementRect = rect;
    if (!m_cache) {
        canvas.pushState();
        canvas.pushTransform();
        canvas.state().opacity = 1.0f;
        if (m_inset)
            renderInset(canvas, element, w, h);
        else
            renderOuter(canvas, element, w, h);
        canvas.popTransform();
        canvas.popState();
    }
    if (!m_cache)
        return;
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    canvas.setBlendMode(renderer::canvas::Multiplicative);
    canvas.drawLayer(m_cache, {m_cacheRect.left, m_cacheRect.top, m_cacheRect.left + m_cacheRect.right,
                               m_cacheRect.top + m_cacheRect.bottom});
    canvas.popState();
}

void UIBoxShadow::drawRect(renderer::Canvas& canvas, float x, float y, float w, float h) const {
    using renderer::canvas::Pen;
    const std::uint32_t colour = canvasColor(m_color);
    auto strokeRect = [&canvas](float left, float top, float right, float bottom) {
        canvas.moveTo({left, top});
        canvas.lineTo({right, top});
        canvas.lineTo({right, bottom});
        canvas.lineTo({left, bottom});
        canvas.closePath();
    };
    renderer::canvas::Brush none;
    none.kind = renderer::canvas::Brush::NoFill;
    none.paint = renderer::canvas::Paint();
    if (!m_inset) {
        const float W = w + 2.0f * m_spread, H = h + 2.0f * m_spread;
        const float r = std::min({m_blur, W / 2.0f, H / 2.0f});
        const float X = x - m_spread + m_hOffset, Y = y - m_spread + m_vOffset;
        canvas.pushState();
        canvas.beginPath();
        if (W > 2.0f * r && H > 2.0f * r) {
            canvas.setBrush(renderer::canvas::Brush::solid(colour));
            canvas.fillRect({X + r, Y + r, X + W - r, Y + H - r});
        }
        if (r > 0.0f) {
            BoxShadowGradient gradient(false);
            canvas.setBrush(none);
            Pen pen(colour, 2.0f * r, Pen::Solid, Pen::RoundCap, Pen::RoundJoin);
            pen.setColorSource(&gradient);
            canvas.setPen(pen);
            strokeRect(X, Y, X + W, Y + H);
            canvas.endPath();
        } else {
            canvas.endPath();
        }
        canvas.popState();
        return;
    }
    canvas.pushState();
    canvas.pushClip();
    canvas.setClipRect({x, y, x + w, y + h}, true);
    canvas.beginPath();
    canvas.setBrush(none);
    const float innerW = w - 2.0f * m_spread, innerH = h - 2.0f * m_spread;
    const float X = x + m_spread + m_hOffset, Y = y + m_spread + m_vOffset;
    const float m =
        std::max({m_spread + m_hOffset, m_spread - m_hOffset, m_spread + m_vOffset, m_spread - m_vOffset});
    if (m - m_blur > 0.0f) {
        canvas.setPen(Pen(colour, (m - m_blur) + 1.0f, Pen::Solid, 0, 0));
        const float out = m_blur + (m - m_blur) / 2.0f;
        strokeRect(X - out, Y - out, X + innerW + out, Y + innerH + out);
    }
    BoxShadowGradient gradient(true);
    if (m_blur > 0.0f) {
        Pen pen(colour, 2.0f * m_blur, Pen::Solid, 0, 0);
        pen.setColorSource(&gradient);
        canvas.setPen(pen);
        strokeRect(X, Y, X + innerW, Y + innerH);
    }
    canvas.endPath();
    canvas.popClip();
    canvas.popState();
}

} // namespace F2
