// Drawing an element and its subtree on the canvas: culling, group and mask layers, backgrounds, shadows, the
// children in z order with clipping and scrolling, colours and effects.
#include "engine/base/Logger.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/LinearGradient.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/UIBoxShadow.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <regex>
#include <unordered_map>

namespace F2 {

namespace {

using RectF = renderer::canvas::RectF;
using PointF = renderer::canvas::PointF;

struct Effect {
    int pass;
    int auxiliary;
    bool circle;
};

const std::unordered_map<std::string, Effect>& effectTable() {
    static const std::unordered_map<std::string, Effect> table = {
        {"default", {0, -1, false}},           {"color", {0, -1, false}},
        {"vertexcolor", {0, -1, false}},       {"coloradd", {1, -1, false}},
        {"vertexcoloradd", {1, -1, false}},    {"colorblend", {2, -1, false}},
        {"colormask", {3, -1, false}},         {"timer", {3, -1, false}},
        {"dual_texture_mask", {5, -1, false}}, {"circle_texture", {0, -1, true}},
    };
    return table;
}

std::uint8_t toByte(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

std::uint32_t packedColor(float r, float g, float b, float a) {
    return Color{toByte(r), toByte(g), toByte(b), toByte(a)}.packed();
}

// Snaps to the pixel step: down for top/left, up for bottom/right, to the nearest otherwise.
float snapPosition(float value, Alignment alignment) {
    const float step = MVScreen::instance()->m_scale;
    if (step <= 0.0f)
        return value;
    const float units = value / step;
    switch (alignment) {
    case AlignTop:
    case AlignLeft:
        return std::floor(units) * step;
    case AlignBottom:
    case AlignRight:
        return std::ceil(units) * step;
    default:
        return std::round(units) * step;
    }
}

// The number of a "blur(...)" background, cached per text.
std::string blurArgument(std::string_view value) {
    static std::unordered_map<std::string, std::string> cache;
    const std::string key(value);
    const auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    static const std::regex call("blur\\s*\\(\\s*\\d*\\.?\\d*\\s*\\)");
    static const std::regex number("\\d*\\.?\\d+");
    std::string result;
    std::smatch match;
    if (std::regex_search(key, match, call)) {
        const std::string inner = match.str();
        std::smatch digits;
        if (std::regex_search(inner, digits, number))
            result = digits.str();
    }
    cache.emplace(key, result);
    return result;
}

core::css::CSSValuePtr cachedCssValue(std::string_view text) {
    static std::unordered_map<std::string, core::css::CSSValuePtr> cache;
    const std::string key(text);
    const auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    core::css::CSSValuePtr value = core::css::parseValue(key.data(), key.size());
    cache.emplace(key, value);
    return value;
}

} // namespace

// --- Entry points
// ----------------------------------------------------------------------------------------------

void UIElement::render(renderer::Canvas& canvas, bool noSnap) {
    if (!m_visible)
        return;
    if (m_styleState && m_styleState->needsRestyle && styleHooks().applyStyles) {
        styleHooks().applyStyles(this);
        m_styleState->needsRestyle = false;
    }
    if (m_layoutDirty)
        updateLayout();
    const auto& transform = canvas.currentTransform();
    const PointF topLeft = transform.map({m_x, m_y});
    const PointF bottomRight = transform.map({m_x + m_width, m_y + m_height});
    const auto [targetWidth, targetHeight] = canvas.logicalSize();
    if (m_clipChildren &&
        (topLeft.x > targetWidth || topLeft.y > targetHeight || bottomRight.x < 0.0f || bottomRight.y < 0.0f))
        return;
    if (!std::isfinite(topLeft.x) || !std::isfinite(topLeft.y) || !std::isfinite(bottomRight.x) ||
        !std::isfinite(bottomRight.y))
        return;
    if ((m_width < kZeroLength || m_height < kZeroLength) && m_children.empty() && m_rotated)
        return;
    if (!drawingTracked())
        canvas.markUntracked();
    if (m_backdropBlur) {
        m_capturedLayer =
            canvas.snapshotBehind(m_backdropBlurRadius, topLeft.x, topLeft.y,
                                  std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y));
    }
    canvas.pushState();
    canvas.pushTransform();
    renderSelf(canvas, noSnap);
    canvas.popTransform();
    canvas.popState();
    if (m_backdropBlur)
        m_capturedLayer = nullptr;
}

void UIElement::renderSelf(renderer::Canvas& canvas, bool noSnap) {
    if (m_dead)
        return;
    const bool snap = m_snapToPixels;
    if (noSnap)
        m_snapToPixels = false;
    const bool groupLayer = m_opacity > 0.0f && m_opacity < 1.0f && !m_children.empty();
    const bool maskLayer = m_clipChildren && m_mask;

    beginDraw(canvas);
    RectF layerRect;
    renderer::canvas::Layer* layer = nullptr;
    if (groupLayer || maskLayer) {
        layerRect = subtreeBounds({-m_x.value(), -m_y.value()}, {1.0f, 1.0f});
        fitToScreen(layerRect);
        canvas.state().opacity = 1.0f;
        if (!layerRect.isEmpty())
            layer = canvas.pushLayer(layerRect.left, layerRect.top, layerRect.width(), layerRect.height());
    }
    if (m_boxShadow && m_boxShadow->valid() && !m_boxShadow->inset())
        m_boxShadow->draw(canvas, *this);
    auto content = [&] {
        if (m_customBrush) {
            const float saved = canvas.state().opacity;
            canvas.state().opacity *= m_alpha;
            drawContent(canvas);
            canvas.state().opacity = saved;
        } else {
            drawContent(canvas);
        }
    };
    if (!m_renderAfterChildren)
        content();
    if (m_boxShadow && m_boxShadow->valid() && m_boxShadow->inset())
        m_boxShadow->draw(canvas, *this);
    draw(canvas, noSnap);
    if (m_renderAfterChildren)
        content();
    drawOverlay(canvas);

    if (layer) {
        if (maskLayer) {
            const auto size = m_snapToPixels ? snappedSize() : std::pair<float, float>(m_width, m_height);
            canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
            canvas.setBlendMode(renderer::canvas::MaskedBlend);
            canvas.drawSprite(*m_mask, {0.0f, 0.0f, size.first, size.second});
        }
        canvas.popLayer();
        canvas.state().opacity = 1.0f;
        const float o = m_opacity;
        canvas.setBrush(renderer::canvas::Brush::solid(packedColor(o, o, o, o)));
        canvas.setBlendMode(renderer::canvas::MultiplicativePremultiplied);
        canvas.drawLayer(layer, layerRect);
    }
    endDraw(canvas);
    if (m_rotated)
        canvas.end3DPlane();
    m_snapToPixels = snap;
}

void UIElement::beginDraw(renderer::Canvas& canvas) {
    MVRenderer::instance()->pushMatrix();
    float x = m_x;
    float y = m_y;
    if (m_snapToPixels) {
        const bool positioned = isAnimationPositioned();
        x = snapPosition(x, positioned ? AlignFixed : m_horizontalAlignment);
        y = snapPosition(y, positioned ? AlignFixed : m_verticalAlignment);
    }
    applyDrawingTransform(canvas, x, y);
    canvas.setBlendMode(m_effectPass);
    if (m_customBrush)
        canvas.setBrush(*m_customBrush);
    else
        canvas.setBrush(renderer::canvas::Brush::solid(packedColor(m_red, m_green, m_blue, m_alpha)));
    canvas.state().opacity *= m_opacity;
}

void UIElement::endDraw(renderer::Canvas&) {
    MVRenderer::instance()->popMatrix();
}

void UIElement::draw(renderer::Canvas& canvas, bool noSnap) {
    canvas.pushState();
    canvas.pushTransform();
    drawDebugArea(canvas);
    if (m_clipChildren) {
        canvas.pushClip();
        canvas.setClipRect({0.0f, 0.0f, getWidth(), getHeight()}, true);
    }
    if (std::fabs(m_scrollOffsetX) > kZeroLength || std::fabs(m_scrollOffsetY) > kZeroLength) {
        MVRenderer::instance()->translate(m_scrollOffsetX, m_scrollOffsetY, 0.0f);
        canvas.translate(m_scrollOffsetX, m_scrollOffsetY);
    }
    m_drawOrder.clear();
    m_drawOrder.reserve(m_children.size());
    int zSum = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (child->m_layoutDirty)
            child->updateLayout();
        zSum += std::abs(child->m_zIndex);
        m_drawOrder.push_back(child);
    }
    if (zSum != 0)
        std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                         [](const UIElement* a, const UIElement* b) { return a->m_zIndex < b->m_zIndex; });
    // Only this element's draw rebuilds the list, so it stays as it is while the children draw; a child that
    // was detached meanwhile is skipped.
    for (std::size_t i = 0; i < m_drawOrder.size(); ++i) {
        UIElement* child = m_drawOrder[i];
        if (child->m_parent != this)
            continue;
        if (m_clipChildren) {
            const bool visible =
                child->m_x <= m_width - m_scrollOffsetX && child->m_x + child->m_width >= -m_scrollOffsetX &&
                child->m_y <= m_height - m_scrollOffsetY && child->m_y + child->m_height >= -m_scrollOffsetY;
            if (visible)
                child->render(canvas, noSnap);
            else
                child->advanceAnimations();
        } else {
            child->render(canvas, noSnap);
        }
    }
    if (m_clipChildren)
        canvas.popClip();
    canvas.popTransform();
    canvas.popState();
}

void UIElement::drawContent(renderer::Canvas& canvas) {
    if (m_backdropBlur) {
        if (m_capturedLayer) {
            RectF rect = subtreeBounds({-m_x.value(), -m_y.value()}, {1.0f, 1.0f});
            fitToScreen(rect);
            canvas.drawLayer(static_cast<const renderer::canvas::Layer*>(m_capturedLayer), rect);
        }
        return;
    }
    if (!m_background)
        return;
    const auto size = m_snapToPixels ? snappedSize() : std::pair<float, float>(m_width, m_height);
    const RectF rect{0.0f, 0.0f, size.first, size.second};
    if (!m_mask || m_clipChildren)
        canvas.drawSprite(*m_background, rect);
    else
        canvas.drawMaskedSprite(*m_background, *m_mask, rect,
                                (m_background->flags & renderer::Sprite::NinePatch) ? 7 : 0);
}

void UIElement::renderForShadow(renderer::Canvas& canvas) {
    if (m_dead)
        return;
    canvas.pushState();
    canvas.pushTransform();
    const bool snap = m_snapToPixels;
    m_snapToPixels = false;
    canvas.state().opacity = 1.0f;
    renderer::canvas::Layer* layer = nullptr;
    RectF layerRect;
    if (m_clipChildren && m_mask) {
        layerRect = subtreeBounds({-m_x.value(), -m_y.value()}, {1.0f, 1.0f});
        fitToScreen(layerRect);
        layer = canvas.pushLayer(layerRect.left, layerRect.top, layerRect.width(), layerRect.height());
    }
    if (!(m_clipChildren && m_mask) || layer) {
        if (!m_renderAfterChildren)
            drawContent(canvas);
        draw(canvas, true);
        if (m_renderAfterChildren)
            drawContent(canvas);
        drawOverlay(canvas);
        if (layer) {
            canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
            canvas.setBlendMode(renderer::canvas::MaskedBlend);
            canvas.drawSprite(*m_mask, {0.0f, 0.0f, m_width, m_height});
            canvas.popLayer();
            canvas.setBlendMode(renderer::canvas::MultiplicativePremultiplied);
            canvas.drawLayer(layer, layerRect);
        }
    }
    m_snapToPixels = snap;
    canvas.popTransform();
    canvas.popState();
}

// --- Background, effects and colour
// ----------------------------------------------------------------------------

void UIElement::setBackground(std::string_view value) {
    const std::string number = blurArgument(value);
    if (!number.empty()) {
        invalidateDrawing();
        m_backdropBlur = true;
        m_backdropBlurRadius = std::strtof(number.c_str(), nullptr);
        return;
    }
    setBackgroundImage(std::string(value));
}

void UIElement::setBackgroundImage(const std::string& name) {
    const renderer::Sprite* sprite = nullptr;
    if (!name.empty()) {
        if (renderer::AtlasManager* atlas = renderer::AtlasManager::current())
            sprite = atlas->getImage(name);
    }
    setBackgroundSprite(sprite);
    m_backgroundName = name;
}

void UIElement::setBackgroundSprite(const renderer::Sprite* sprite) {
    if (sprite == m_background)
        return;
    const renderer::Sprite* previous = m_background;
    m_background = sprite;
    invalidateDrawing();
    if (!sprite)
        return;
    auto followsImage = [](SizeMode mode) {
        return mode == SizeTexture || mode == SizeHalfTexture || mode == SizeTextureFit;
    };
    if ((followsImage(m_widthMode) || followsImage(m_heightMode)) &&
        (!previous || previous->width != sprite->width || previous->height != sprite->height))
        requestLayout(true, false);
}

void UIElement::clearBackgroundImage() {
    setBackgroundSprite(nullptr);
    m_backgroundName.clear();
}

void UIElement::setBackgroundMask(const std::string& name) {
    renderer::AtlasManager* atlas = renderer::AtlasManager::current();
    m_mask = name.empty() || !atlas ? nullptr : atlas->getImage(name);
    m_maskName = name;
    invalidateDrawing();
}

void UIElement::setShader(const std::string& name) {
    invalidateDrawing();
    const auto& table = effectTable();
    const auto it = table.find(name);
    if (it != table.end()) {
        m_effectName = name;
        m_effectPass = it->second.pass;
        m_effectAuxIndex = it->second.auxiliary;
        m_effectCircle = it->second.circle;
        if (m_effectCircle) {
            m_effectPass = 5;
            setBackgroundMask("circle_mask");
        }
        return;
    }
    if (!name.empty())
        getLogger().critical("Effect '{}' is not supported", name);
    m_effectName.clear();
    m_effectPass = 0;
    m_effectAuxIndex = -1;
    m_effectCircle = false;
}

void UIElement::setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    m_red.set(static_cast<float>(r) / 255.0f);
    m_green.set(static_cast<float>(g) / 255.0f);
    m_blue.set(static_cast<float>(b) / 255.0f);
    m_alpha.set(static_cast<float>(a) / 255.0f);
}

void UIElement::setColorRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    m_red.set(static_cast<float>(r) / 255.0f);
    m_green.set(static_cast<float>(g) / 255.0f);
    m_blue.set(static_cast<float>(b) / 255.0f);
}

void UIElement::setRed(float value) {
    m_red.set(std::clamp(value, 0.0f, 1.0f));
}

void UIElement::setGreen(float value) {
    m_green.set(std::clamp(value, 0.0f, 1.0f));
}

void UIElement::setBlue(float value) {
    m_blue.set(std::clamp(value, 0.0f, 1.0f));
}

void UIElement::setColorFloats(float r, float g, float b, float a) {
    m_red.set(r);
    m_green.set(g);
    m_blue.set(b);
    m_alpha.set(a);
}

Color UIElement::getColor() const {
    return Color{toByte(m_red), toByte(m_green), toByte(m_blue), toByte(m_alpha)};
}

void UIElement::setBrush(const renderer::canvas::Brush& brush) {
    m_customBrush = std::make_unique<renderer::canvas::Brush>(brush);
    invalidateDrawing();
    m_alpha.set(1.0f);
    m_blue.assign(m_alpha);
    m_green.assign(m_blue);
    m_red.assign(m_green);
}

void UIElement::setColorValue(std::string_view text, bool rgbOnly) {
    const core::css::CSSValuePtr value = cachedCssValue(text);
    if (m_customBrush) {
        m_customBrush.reset();
        invalidateDrawing();
    }
    if (value && value->type() == core::css::CSSValue::Color) {
        const std::uint32_t rgba = static_cast<const core::css::CSSColor&>(*value).color();
        const auto r = static_cast<std::uint8_t>(rgba & 0xFF),
                   g = static_cast<std::uint8_t>((rgba >> 8) & 0xFF),
                   b = static_cast<std::uint8_t>((rgba >> 16) & 0xFF),
                   a = static_cast<std::uint8_t>(rgba >> 24);
        if (rgbOnly)
            setColorRGB(r, g, b);
        else
            setColor(r, g, b, a);
        return;
    }
    if (value && value->type() == core::css::CSSValue::Function) {
        const auto gradient =
            renderer::canvas::parseLinearGradient(static_cast<const core::css::CSSFunction&>(*value));
        if (gradient) {
            setBrush(renderer::canvas::Brush::fromGradient(*gradient));
            return;
        }
    }
    // Theme attribute texts write colours as bare hexadecimal digits ("color=010102;"), which the CSS value
    // parser reads as numbers or dimensions.
    bool recognised = false;
    Color color = parseCssColor(text, &recognised);
    if (!recognised)
        color = Color{255, 255, 255, 255};
    setColorRGB(color.r, color.g, color.b);
}

} // namespace F2
