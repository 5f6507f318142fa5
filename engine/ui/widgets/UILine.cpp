#include "engine/ui/widgets/UILine.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr std::array<const char*, 7> kStyleNames = {
    "none",
    "dashed_line_horizontal",
    "dashed_line_vertical",
    "solid_line_horizontal",
    "solid_line_vertical",
    "dotted_line_horizontal",
    "dotted_line_vertical",
};

UILine* asLine(UIElement* element) {
    return dynamic_cast<UILine*>(element);
}

// The visible part of [position, position + size) on a screen side of `limit`: its offset into the element
// and its extent.
std::pair<float, float> visibleSpan(float position, float size, float limit) {
    const float offset = std::max(0.0f, -position);
    return {offset, std::clamp(size - offset, 0.0f, limit)};
}

const bool g_registered = (UILine::registerClass(), true);

} // namespace

UILine::UILine() {
    registerTrackedDrawing<UILine>();
}
UILine::~UILine() = default;

const char* UILine::styleName(std::int32_t style) {
    return style > 0 && style < static_cast<std::int32_t>(kStyleNames.size())
               ? kStyleNames[static_cast<std::size_t>(style)]
               : kStyleNames[0];
}

std::int32_t UILine::styleFromName(std::string_view name) {
    for (std::size_t i = 1; i < kStyleNames.size(); ++i) {
        if (name == kStyleNames[i])
            return static_cast<std::int32_t>(i);
    }
    return None;
}

AttributeRegistry& UILine::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->registerAttribute(
            "lineStyle",
            [](UIElement* e, std::string_view v) {
                if (UILine* line = asLine(e))
                    line->setLineStyle(styleFromName(v));
                return true;
            },
            [](UIElement* e) { return std::string(styleName(asLine(e) ? asLine(e)->lineStyle() : None)); });
        created->registerAttribute(
            "dashPattern",
            [](UIElement* e, std::string_view v) {
                std::vector<float> pattern;
                for (const std::string& part : splitString(v, ","))
                    pattern.push_back(stringToFloat(part.c_str()));
                if (UILine* line = asLine(e))
                    line->setDashPattern(std::move(pattern));
                return true;
            },
            [](UIElement* e) {
                UILine* line = asLine(e);
                return line ? fmt::format("{}", fmt::join(line->dashPattern(), ",")) : std::string();
            });
        created->registerAttribute(
            "addaptiveDash",
            [](UIElement* e, std::string_view v) {
                if (UILine* line = asLine(e))
                    line->setAdaptiveDash(stringToBool(v));
                return true;
            },
            [](UIElement* e) {
                return std::string(asLine(e) && asLine(e)->adaptiveDash() ? "true" : "false");
            });
        created->fallbackSetter = &AttributeRegistry::setOnElement;
        created->fallbackGetter = &AttributeRegistry::getFromElement;
        return created;
    }();
    return *table;
}

void UILine::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UILine>("line");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

bool UILine::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UILine::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UILine*>(this));
}

UIElement* UILine::clone() {
    auto* copy = new UILine();
    copy->copyPropertiesFrom(*this);
    copy->m_lineStyle = m_lineStyle;
    copy->m_dashPattern = m_dashPattern;
    copy->m_addaptiveDash = m_addaptiveDash;
    return copy;
}

void UILine::drawContent(renderer::Canvas& canvas) {
    using renderer::canvas::Pen;
    const auto [width, height] = getSize();
    const renderer::canvas::RectF global = getGlobalRect(false);
    const MVScreen* screen = MVScreen::instance();
    const auto [xOffset, visibleW] = visibleSpan(global.left, width, screen->width());
    const auto [yOffset, visibleH] = visibleSpan(global.top, height, screen->height());
    if (visibleW <= 0.0f || visibleH <= 0.0f)
        return;
    const renderer::canvas::Brush& fill = canvas.state().brush;
    const auto* plain = fill.paint.get<renderer::canvas::SolidPaint>();
    const std::uint32_t colour = plain ? fill.color() : 0u;

    canvas.pushState();
    canvas.beginPath();
    renderer::canvas::Brush empty;
    empty.kind = renderer::canvas::Brush::NoFill;
    empty.paint = renderer::canvas::Paint();
    canvas.setBrush(empty);
    const bool horizontal =
        m_lineStyle == DashedHorizontal || m_lineStyle == SolidHorizontal || m_lineStyle == DottedHorizontal;
    const float thickness = horizontal ? visibleH : visibleW;
    Pen pen;
    bool draw = true;
    switch (m_lineStyle) {
    case None:
        draw = false;
        break;
    case DashedHorizontal:
    case DashedVertical:
        pen = Pen(colour, thickness, Pen::Solid, 0, 0);
        pen.setDashPattern(m_dashPattern);
        pen.fitDashes = m_addaptiveDash ? 1 : 0;
        break;
    case SolidHorizontal:
    case SolidVertical:
        pen = Pen(colour, thickness, Pen::Solid, 0, 0);
        break;
    case DottedHorizontal:
    case DottedVertical:
        pen = Pen(colour, thickness, Pen::Dotted, 0, 0);
        break;
    default:
        getLogger().error("Line style {} not implemented!", m_lineStyle);
        draw = false;
        break;
    }
    if (draw) {
        canvas.setPen(pen);
        if (horizontal)
            canvas.drawLine({xOffset, visibleH / 2.0f}, {xOffset + visibleW, visibleH / 2.0f});
        else
            canvas.drawLine({visibleW / 2.0f, yOffset}, {visibleW / 2.0f, yOffset + visibleH});
    }
    canvas.endPath();
    canvas.popState();
}

} // namespace F2
