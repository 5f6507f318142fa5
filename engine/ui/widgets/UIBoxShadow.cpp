#include "engine/ui/widgets/UIBoxShadow.h"

#include "engine/base/Logger.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/UIElement.h"

#include <algorithm>
#include <cmath>

namespace F2 {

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

void UIBoxShadow::draw(renderer::Canvas& canvas, UIElement& element) const {
    if (!m_valid)
        return;
    const float w = element.getWidth();
    const float h = element.getHeight();
    const float radius = std::max(0.0f, std::ceil(m_blur - 0.5f));
    canvas.pushState();
    canvas.setBlendMode(0);
    canvas.setBrush(renderer::canvas::Brush::solid(canvasColor(m_color)));
    if (!m_inset) {
        const float W = w + 2.0f * m_spread, H = h + 2.0f * m_spread;
        if (W > 0.0f && H > 0.0f && w > 0.0f && h > 0.0f) {
            const float x = m_hOffset - m_spread, y = m_vOffset - m_spread;
            if (radius > 0.0f) {
                renderer::canvas::Layer* layer = canvas.beginBlurredLayer(radius, x, y, W, H, true);
                canvas.fillRect({x, y, x + W, y + H});
                canvas.endBlurredLayer();
                const auto b = canvas.blurredBounds(radius, x, y, W, H, {1.0f, 1.0f});
                if (layer)
                    canvas.drawLayer(layer, b);
            } else {
                canvas.fillRect({x, y, x + W, y + H});
            }
        }
    } else {
        // An inset shadow: the frame between the element's edge and the shrunk, offset inner rectangle.
        const float innerW = w - 2.0f * m_spread, innerH = h - 2.0f * m_spread;
        canvas.pushClip();
        canvas.setClipRect({0.0f, 0.0f, w, h}, true);
        if (innerW <= 0.0f || innerH <= 0.0f) {
            canvas.fillRect({0.0f, 0.0f, w, h});
        } else {
            const float x = m_spread + m_hOffset, y = m_spread + m_vOffset;
            canvas.fillRect({0.0f, 0.0f, w, y});
            canvas.fillRect({0.0f, y + innerH, w, h});
            canvas.fillRect({0.0f, y, x, y + innerH});
            canvas.fillRect({x + innerW, y, w, y + innerH});
        }
        canvas.popClip();
    }
    canvas.popState();
}

} // namespace F2
