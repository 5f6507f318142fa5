#include "engine/ui/controls/UICircleMultiProgressBar.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UICircleProgressBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fmt/format.h>
#include <numbers>

namespace F2 {

namespace {

const bool g_registered = (UICircleMultiProgressBar::registerClass(), true);

UICircleMultiProgressBar* barOf(UIElement* element) {
    return static_cast<UICircleMultiProgressBar*>(element);
}

// A channel spread over the C generator's whole range.
std::uint8_t randomChannel() {
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::rand()) * 255 / RAND_MAX);
}

} // namespace

UICircleMultiProgressBar::UICircleMultiProgressBar() {
    registerTrackedDrawing<UICircleMultiProgressBar>();
    setTemplateName(kTag);
    setClass("btn_icon_hollow");
    setShader(kRingShader);
}

UICircleMultiProgressBar::~UICircleMultiProgressBar() = default;

AttributeRegistry& UICircleMultiProgressBar::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "lineWidth",
            [](UIElement* e, std::string_view v) {
                barOf(e)->setLineWidth(stringToFloat(std::string(v).c_str()));
                return true;
            },
            [](UIElement* e) { return fmt::format("{}", barOf(e)->lineWidth()); });
        return created;
    }();
    return *table;
}

void UICircleMultiProgressBar::registerClass() {
    static const bool done =
        (registerControlClass<UICircleMultiProgressBar>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UICircleMultiProgressBar::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UICircleMultiProgressBar::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UICircleMultiProgressBar*>(this));
}

void UICircleMultiProgressBar::onUpdate() {
    if (values == m_seenValues && colors == m_seenColors)
        return;
    m_seenValues = values;
    m_seenColors = colors;
    invalidateDrawing();
}

void UICircleMultiProgressBar::drawContent(renderer::Canvas& canvas) {
    if (effectName() != kRingShader)
        return;
    const float w = getWidth();
    const float h = getHeight();
    const float lineWidth = m_lineWidth != 0.0f ? m_lineWidth : w * kDefaultLineWidthFactor;
    Color ring = getColor();
    ring.a = kFaintRingAlpha;
    strokeBorderRing(canvas, w, h, ring.packed(), lineWidth);
    const double top = std::numbers::pi / 2.0;
    const double turn = 2.0 * std::numbers::pi;
    double start = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double end = std::min(start + static_cast<double>(values[i]), 1.0);
        while (colors.size() < values.size())
            colors.push_back(Color{randomChannel(), randomChannel(), randomChannel(), 255});
        Color segment = colors[i];
        segment.a = 255;
        strokeBorderArc(canvas, w, h, segment.packed(), lineWidth, top - turn * end, top - turn * start);
        start = end;
        if (end == 1.0)
            break;
    }
}

UIElement* UICircleMultiProgressBar::clone() {
    auto* copy = new UICircleMultiProgressBar();
    copy->copyPropertiesFrom(*this);
    copy->values = values;
    copy->colors = colors;
    copy->m_lineWidth = m_lineWidth;
    return copy;
}

} // namespace F2
