#include "engine/ui/controls/UIFrame.h"

#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace F2 {

namespace {

using renderer::canvas::Brush;
using renderer::canvas::Pen;
using renderer::canvas::PointF;
using renderer::canvas::RectF;

const bool g_registered = (UIFrame::registerClass(), true);

struct TypeName {
    std::int32_t type;
    const char* name;
};

constexpr TypeName kTypeNames[] = {
    {UIFrame::Rect, "rect"},
    {UIFrame::ToolbarRightFold, "toolbar_right_fold"},
    {UIFrame::ToolbarRightFoldUp, "toolbar_right_fold_up"},
    {UIFrame::ToolbarBottomFoldLeft, "toolbar_bottom_fold_left"},
    {UIFrame::TooltipRight, "tooltip_right"},
    {UIFrame::VerticalLineAliased, "vertical_line_aliased"},
    {UIFrame::HorizontalLineAliased, "horizontal_line_aliased"},
    {UIFrame::MarkerRight, "marker_right"},
    {UIFrame::MarkerLeft, "marker_left"},
    {UIFrame::BackgroundTexture, "background_texture"},
};

// The pentagon's point runs over this share of the height.
constexpr float kMarkerTip = 0.4f;

UIFrame* asFrame(UIElement* element) {
    return dynamic_cast<UIFrame*>(element);
}

std::string hexColor(Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

// The colour with its alpha scaled by the element's.
std::uint32_t fadedColor(Color c, float alpha) {
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * alpha + 0.5f);
    return c.packed();
}

} // namespace

UIFrame::UIFrame() {
    registerTrackedDrawing<UIFrame>();
    setTemplateName(kTag);
}

UIFrame::~UIFrame() = default;

const char* UIFrame::frameTypeName(std::int32_t type) {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return "";
}

bool UIFrame::frameTypeOf(std::string_view name, std::int32_t& type) {
    for (const TypeName& entry : kTypeNames) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

AttributeRegistry& UIFrame::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "frameType",
            [](UIElement* e, std::string_view v) {
                std::int32_t type = 0;
                if (auto* frame = asFrame(e); frame && frameTypeOf(v, type))
                    frame->setFrameType(type);
                return true;
            },
            [](UIElement* e) {
                auto* frame = asFrame(e);
                return std::string(frame ? frameTypeName(frame->frameType()) : "");
            });
        created->registerAttribute(
            "borderWidth",
            [](UIElement* e, std::string_view v) {
                if (auto* frame = asFrame(e))
                    frame->setBorderWidth(stringToFloat(std::string(v).c_str()));
                return true;
            },
            [](UIElement* e) {
                auto* frame = asFrame(e);
                return frame ? fmt::format("{}", frame->borderWidth()) : std::string();
            });
        created->registerAttribute(
            "fillColor",
            [](UIElement* e, std::string_view v) {
                if (auto* frame = asFrame(e))
                    frame->setFillColor(parseCssColor(v));
                return true;
            },
            [](UIElement* e) {
                auto* frame = asFrame(e);
                return frame ? hexColor(frame->fillColor()) : std::string();
            });
        created->registerAttribute(
            "borderColor",
            [](UIElement* e, std::string_view v) {
                if (auto* frame = asFrame(e))
                    frame->setBorderColor(parseCssColor(v));
                return true;
            },
            [](UIElement* e) {
                auto* frame = asFrame(e);
                return frame ? hexColor(frame->borderColor()) : std::string();
            });
        return created;
    }();
    return *table;
}

void UIFrame::registerClass() {
    static const bool done = (registerControlClass<UIFrame>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UIFrame::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIFrame::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIFrame*>(this));
}

void UIFrame::setFrameType(std::int32_t type) {
    m_frameType = type;
    invalidateDrawing();
}

void UIFrame::setBorderColor(Color color) {
    m_borderColor = color;
    invalidateDrawing();
}

void UIFrame::setFillColor(Color color) {
    m_fillColor = color;
    invalidateDrawing();
}

void UIFrame::setBorderWidth(float width) {
    m_borderWidth = width;
    invalidateDrawing();
}

void UIFrame::buildParts() {
    UILayout layout;
    layout.bind("pContent", m_content);
    buildControlParts(*this, layout);
}

UIElement* UIFrame::clone() {
    auto* copy = new UIFrame();
    copy->copyPropertiesFrom(static_cast<UIControl&>(*this));
    copy->m_frameType = m_frameType;
    copy->m_fillColor = m_fillColor;
    copy->m_borderColor = m_borderColor;
    copy->m_borderWidth = m_borderWidth;
    copy->m_content = copy->findChild("pContent");
    return copy;
}

void UIFrame::drawFold(renderer::Canvas& canvas, float w, float h) {
    // A fold frame without children has no tab to draw around.
    const UIElement* tab = childList().empty() ? nullptr : childList().front();
    const float fw = tab ? tab->width() : 0.0f;
    const float fh = tab ? tab->height() : 0.0f;
    const Pen border = canvas.state().pen;
    canvas.setPen(Pen::defaultPen(Pen::NoStroke));
    const auto line = [&](float x0, float y0, float x1, float y1) { canvas.drawLine({x0, y0}, {x1, y1}); };
    canvas.drawRect({0, 0, w, h});
    switch (m_frameType) {
    case ToolbarRightFold:
        canvas.drawRect({-fw, 0, 0, fh});
        canvas.setPen(border);
        line(-fw, 0, w, 0);
        line(0, h, w, h);
        line(w, 1, w, h - 1);
        line(0, fh + 1, 0, h - 1);
        line(0, fh, -fw, fh);
        line(-fw, fh - 1, -fw, 1);
        break;
    case ToolbarRightFoldUp:
        canvas.drawRect({-fw, h - fh, 0, h});
        canvas.setPen(border);
        line(0, 0, w, 0);
        line(w, 1, w, h - 1);
        line(w, h, -fw, h);
        line(-fw, h - 1, -fw, h - fh - 1);
        line(-fw, h - fh, 0, h - fh);
        line(0, h - fh, 0, -1);
        break;
    default:
        canvas.drawRect({0, h, fw, h + fh});
        canvas.setPen(border);
        line(0, 0, w, 0);
        line(w, 1, w, h - 1);
        line(w, h, fw, h);
        line(fw, h + 1, fw, h + fh - 1);
        line(fw, h + fh, 0, h + fh);
        line(0, h + fh, 0, -1);
        break;
    }
}

void UIFrame::drawContent(renderer::Canvas& canvas) {
    const float w = getWidth();
    const float h = getHeight();
    const float a = std::clamp(alpha(), 0.0f, 1.0f);
    canvas.beginPath();
    const Pen border(fadedColor(m_borderColor, a), m_borderWidth, Pen::Solid, 0, 0);
    const Brush fill = Brush::solid(fadedColor(m_fillColor, a));
    const std::uint32_t own = getColor().packed();
    switch (m_frameType) {
    case Rect:
    case TooltipRight:
        canvas.setPen(border);
        canvas.setBrush(fill);
        canvas.drawRect({0, 0, w, h});
        break;
    case ToolbarRightFold:
    case ToolbarRightFoldUp:
    case ToolbarBottomFoldLeft:
        canvas.setPen(border);
        canvas.setBrush(fill);
        drawFold(canvas, w, h);
        break;
    case VerticalLineAliased:
        canvas.setPen(Pen(own, w, Pen::Solid, 0, 0));
        canvas.drawLine({0, 0}, {0, h});
        break;
    case HorizontalLineAliased:
        canvas.setPen(Pen(own, h, Pen::Solid, 0, 0));
        canvas.drawLine({0, 0}, {w, 0});
        break;
    case MarkerRight:
    case MarkerLeft: {
        canvas.setPen(Pen(own, 1.0f, Pen::Solid, 0, 0));
        canvas.setBrush(Brush::solid(own));
        const float tip = kMarkerTip * h;
        const PointF right[] = {{tip, 0}, {w, 0}, {w, h}, {tip, h}, {0, 0.5f * h}};
        const PointF left[] = {{0, 0}, {w - tip, 0}, {w, 0.5f * h}, {w - tip, h}, {0, h}};
        const PointF* points = m_frameType == MarkerRight ? right : left;
        canvas.moveTo(points[0]);
        for (int i = 1; i < 5; ++i)
            canvas.lineTo(points[i]);
        canvas.closePath();
        break;
    }
    case BackgroundTexture:
        canvas.setPen(border);
        canvas.setBrush(fill);
        UIControl::drawContent(canvas);
        break;
    default:
        break;
    }
    canvas.endPath();
}

} // namespace F2
