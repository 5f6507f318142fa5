#include "engine/ui/controls/UIHsvPicker.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;

UIHsvPicker* pickerOf(UIElement* element) {
    return static_cast<UIHsvPicker*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "hue",
        [](E e, V v) {
            const auto [h, s, b] = pickerOf(e)->hsv();
            return pickerOf(e)->setHsv(number(v), s, b), true;
        },
        [](E e) { return fmt::format("{}", std::get<0>(pickerOf(e)->hsv())); });
    table.registerAttribute(
        "saturation",
        [](E e, V v) {
            const auto [h, s, b] = pickerOf(e)->hsv();
            return pickerOf(e)->setHsv(h, number(v), b), true;
        },
        [](E e) { return fmt::format("{}", std::get<1>(pickerOf(e)->hsv())); });
    table.registerAttribute(
        "brightness",
        [](E e, V v) {
            const auto [h, s, b] = pickerOf(e)->hsv();
            return pickerOf(e)->setHsv(h, s, number(v)), true;
        },
        [](E e) { return fmt::format("{}", std::get<2>(pickerOf(e)->hsv())); });
    table.registerAttribute(
        "cursor", [](E e, V v) { return pickerOf(e)->setCursor(std::string(v)), true; },
        [](E e) { return pickerOf(e)->cursorName(); });
    table.registerAttribute(
        "cursor_scale", [](E e, V v) { return pickerOf(e)->setCursorScale(number(v)), true; },
        [](E e) { return fmt::format("{}", pickerOf(e)->cursorScale()); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

const bool g_registered = (UIHsvPicker::registerClass(), true);

} // namespace

UIHsvPicker::UIHsvPicker() {
    registerTrackedDrawing<UIHsvPicker>();
    lookUpEffect(MVRenderer::instance()->canvas());
}

UIHsvPicker::~UIHsvPicker() = default;

void UIHsvPicker::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIHsvPicker>("hsvpicker");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UIHsvPicker::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UIHsvPicker::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIHsvPicker::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIHsvPicker*>(this));
}

// The effect index belongs to a canvas; a picker made before the renderer's canvas existed, or drawn on
// another canvas, looks it up on the canvas that draws it.
void UIHsvPicker::lookUpEffect(renderer::Canvas* canvas) {
    m_effectCanvas = canvas;
    if (!canvas) {
        m_paletteEffect = kNoEffect;
        return;
    }
    const std::uint8_t pass = canvas->findTechniquePass("ui_effects.lua", "hsv_palette", "hsv_palette");
    // The canvas answers 0 for a pass it cannot find; 0 is its own first pass, never this one.
    m_paletteEffect = pass == 0 ? kNoEffect : pass;
}

Color UIHsvPicker::hsvToColor(float h, float s, float v) {
    const float r = std::clamp(std::fabs(6.0f * h - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(6.0f * h - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(6.0f * h - 4.0f), 0.0f, 1.0f);
    auto channel = [s, v](float c) { return ((c - 1.0f) * s + 1.0f) * v; };
    return {toByte(channel(r)), toByte(channel(g)), toByte(channel(b)), 255};
}

void UIHsvPicker::setHsv(float hue, float saturation, float brightness) {
    constexpr float kStep = 0.005f + kTiny;
    if (std::fabs(hue - m_hue) <= kStep && std::fabs(saturation - m_saturation) <= kStep &&
        std::fabs(brightness - m_brightness) <= kStep)
        return;
    m_hue = hue;
    m_saturation = saturation;
    m_brightness = brightness;
    invalidateDrawing();
    colorChanged.emit(hsvToColor(hue, saturation, brightness));
}

std::tuple<float, float, float> UIHsvPicker::rgbToHsv(std::uint32_t color) {
    const float r = static_cast<float>(color & 0xFF) / 255.0f;
    const float g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    const float saturation = max < kTiny ? 0.0f : delta / max;
    float hue = 0.0f;
    if (delta >= kTiny) {
        if (std::fabs(max - r) < kTiny)
            hue = ((g - b) / delta) / 6.0f;
        else if (std::fabs(max - g) < kTiny)
            hue = ((b - r) / delta + 2.0f) / 6.0f;
        else
            hue = ((r - g) / delta + 4.0f) / 6.0f;
        if (hue < 0.0f)
            hue += 1.0f;
    }
    return {hue, saturation, max};
}

void UIHsvPicker::setCursor(const std::string& imageName) {
    renderer::AtlasManager* atlas = renderer::AtlasManager::current();
    setDrawnValue(m_cursorImage, atlas && !imageName.empty() ? atlas->getImage(imageName) : nullptr);
    m_cursorName = imageName;
}

void UIHsvPicker::onPress(float x, float y) {
    m_lastPointer = {x, y};
    m_pressed = true;
    setHsv(x / getWidth(), 1.0f - y / getHeight(), m_brightness);
}

void UIHsvPicker::onMove(float x, float y) {
    constexpr float kMinMove = 0.1f + kTiny;
    if (!m_pressed ||
        (std::fabs(x - m_lastPointer.x) <= kMinMove && std::fabs(y - m_lastPointer.y) <= kMinMove))
        return;
    setHsv(x / getWidth(), 1.0f - y / getHeight(), m_brightness);
    m_lastPointer = {x, y};
}

void UIHsvPicker::drawContent(renderer::Canvas& canvas) {
    if (&canvas != m_effectCanvas)
        lookUpEffect(&canvas);
    if (m_paletteEffect == kNoEffect)
        return;
    const float w = width();
    const float h = height();
    const std::uint8_t v = toByte(m_brightness);
    canvas.setBrush(renderer::canvas::Brush::withBlend(m_paletteEffect, Color{v, v, v, 255}.packed()));
    canvas.fillRect({0.0f, 0.0f, w, h});
    if (!m_cursorImage)
        return;
    const float cx = std::clamp(w * m_hue, 0.0f, w);
    const float cy = std::clamp(h * (1.0f - m_saturation), 0.0f, h);
    const float halfW =
        m_cursorScale * static_cast<float>(static_cast<std::uint16_t>(m_cursorImage->width)) / 2.0f;
    const float halfH =
        m_cursorScale * static_cast<float>(static_cast<std::uint16_t>(m_cursorImage->height)) / 2.0f;
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    canvas.setBlendMode(2);
    canvas.drawSprite(*m_cursorImage, {cx - halfW, cy - halfH, cx + halfW, cy + halfH});
}

} // namespace F2
