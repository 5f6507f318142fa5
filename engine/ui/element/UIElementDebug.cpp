// The developer aids of an element: its inspection dump and its debug area while drawn.
#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/DebugOverlay.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/widgets/InputState.h"

#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// The element's position on the screen (its own plus its containers') and how many containers it has.
struct Placement {
    float x;
    float y;
    int depth;
};

Placement placementOf(const UIElement* element) {
    Placement placement{element->x(), element->y(), 0};
    for (const UIElement* a = element->container(); a; a = a->container()) {
        placement.x += a->x();
        placement.y += a->y();
        ++placement.depth;
    }
    return placement;
}

std::uint32_t address(const UIElement* element) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(element));
}

} // namespace

void UIElement::writeJson(json::JsonStringBuilder& builder) {
    const renderer::canvas::RectF clipped = getGlobalRect(true);
    builder.addUInt("parent", address(container()));
    const renderer::canvas::RectF window = getGlobalRect(false);
    const float step = MVScreen::instance()->m_scale > 0.0f ? MVScreen::instance()->m_scale : 1.0f;
    builder.addFloat("x", window.left / step);
    builder.addFloat("y", window.top / step);
    if (m_layoutDirty)
        updateLayout();
    const auto [sx, sy] = accumulatedScale();
    builder.addFloat("width", m_width * sx / step);
    builder.addFloat("height", m_height * sy / step);
    builder.addFloat("ss_x", finiteOrZero(clipped.left / step));
    builder.addFloat("ss_y", finiteOrZero(clipped.top / step));
    builder.addFloat("ss_width", finiteOrZero((clipped.right - clipped.left) / step));
    builder.addFloat("ss_height", finiteOrZero((clipped.bottom - clipped.top) / step));
    builder.addBool("visible", isVisibleInTree());
    builder.addBool("enabled", m_enabled);
    builder.addBool("focused", hasFocus());
    builder.addString("name", m_name.str());
    const auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f); };
    builder.addString("color", colorToHexRGBA(byte(m_red), byte(m_green), byte(m_blue), byte(m_alpha)));
    builder.addString("classname", m_className.str());
    const std::string shown = text();
    if (!shown.empty())
        builder.addString("text", shown);
    const std::string key = textLocKey();
    if (!key.empty())
        builder.addString("text_loc_key", key);
    if (!styleClasses().empty()) {
        builder.beginArray("classes");
        for (const InternedName& name : styleClasses())
            builder.addRawValue(json::quoteJsonString(name.view()));
        builder.endArray();
    }
    if (!m_children.empty()) {
        builder.beginArray("children");
        for (const UIElement* child : m_children)
            builder.addRawValue(std::to_string(address(child)));
        builder.endArray();
    }
}

void UIElement::drawDebugArea(renderer::Canvas& canvas) {
    const bool developer = UIDebugSwitches::developerMode();
    DebugOverlay& overlay = DebugOverlay::instance();
    if (developer && overlay.isEnabled()) {
        auto& groups = MVTouchState::instance()->m_hitElements;
        if (groups.empty())
            return;
        const auto level = static_cast<std::size_t>(static_cast<unsigned>(overlay.selectedLevel()));
        auto picked = groups.begin();
        std::advance(picked, std::min(level, groups.size() - 1));
        const auto& members = picked->second;
        if (std::find(members.begin(), members.end(), this) == members.end())
            return;
        const std::string classes = [&] {
            std::string joined;
            for (const InternedName& name : styleClasses())
                joined += name.str() + ", ";
            return joined;
        }();
        const auto [gx, gy, depth] = placementOf(this);
        if (overlay.isEmpty()) {
            if (overlay.mouseEventsDisabled())
                overlay.addArea(0, "", Color{0, 0, 0, 0}, "Debug Element Area. Mouse Events is Disabled", 0,
                                0, 0, 0);
            if (overlay.selectedLevel() > 0)
                overlay.addArea(0, "", Color{0, 0, 0, 0},
                                fmt::format("Debug Element Area. Level: {} of {}", overlay.selectedLevel(),
                                            groups.size()),
                                0, 0, 0, 0);
        }
        const Color colour = getColor();
        const std::string description = fmt::format(
            "{}; {}x{} @ x:{},y:{}; m:[{},{},{},{}]; bg: {}; ColorRGBA: {}; ColorAlpha: {}; Opacity: {}; "
            "Shader: {}; "
            "LegacyClass: {}; CSS: {};",
            m_name.view(), getWidth(), getHeight(), static_cast<int>(m_x), m_y.value(), m_marginLeft.value(),
            m_marginTop.value(), m_marginRight.value(), m_marginBottom.value(), m_backgroundName,
            colorToHexRGBA(colour.r, colour.g, colour.b, colour.a), static_cast<int>(colour.a),
            static_cast<int>(m_opacity * 255.0f), m_effectName, m_className.view(), classes);
        overlay.addArea(depth, m_name.str(), colour, description, m_height, m_width, gx, gy);
        return;
    }
    if (!(developer || UIDebugSwitches::automationOverlay()) ||
        !InputState::instance().isKeyHeld(InputState::KeyShift))
        return;
    const auto [w, h] = m_snapToPixels ? snappedSize() : getSize();
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(Color{255, 0, 0, 13}.packed()));
    canvas.fillRect({0.0f, 0.0f, w, h});
    canvas.popState();
    if (isUnderPointer()) {
        const auto [gx, gy, depth] = placementOf(this);
        overlay.addLabel(depth, fmt::format("{} {}x{} @ {},{}", m_name.view(), w, h, gx, gy), gx, gy);
    }
}

} // namespace F2
