#include "engine/ui/widgets/UIScale.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr double kNoLowerLimit = 2.2250738585072014e-308;
constexpr double kNoUpperLimit = std::numeric_limits<double>::max();

UIScale* asScale(UIElement* element) {
    return dynamic_cast<UIScale*>(element);
}

float toFloat(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

// Colours are kept with red in the low byte and read and written as RRGGBBAA text.
std::uint32_t colourOf(std::string_view text) {
    return parseColorBytes(text.data(), text.size()).packed();
}

std::string colourText(std::uint32_t c) {
    return "#" + colorToHexRGBA(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24);
}

int truncatedPosition(float v) {
    return std::isfinite(v) && v > 0.0f ? static_cast<int>(v) : 0;
}

const bool g_registered = (UIScale::registerAttributes(), UIScale::registerClass(), true);

} // namespace

UIScale::UIScale() {
    registerTrackedDrawing<UIScale>();
}
UIScale::~UIScale() = default;

AttributeRegistry& UIScale::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* t = new AttributeRegistry();
        using E = UIElement*;
        using V = std::string_view;
#define ZR_SCALE_FLOAT(NAME, MEMBER, EXTRA)                                                                  \
    t->registerAttribute(                                                                                    \
        NAME,                                                                                                \
        [](E e, V v) {                                                                                       \
            if (UIScale* s = asScale(e)) {                                                                   \
                s->MEMBER = toFloat(v);                                                                      \
                EXTRA;                                                                                       \
            }                                                                                                \
            return true;                                                                                     \
        },                                                                                                   \
        [](E e) { return asScale(e) ? fmt::format("{}", asScale(e)->MEMBER) : std::string(); });
#define ZR_SCALE_COLOUR(NAME, MEMBER)                                                                        \
    t->registerAttribute(                                                                                    \
        NAME,                                                                                                \
        [](E e, V v) {                                                                                       \
            if (UIScale* s = asScale(e))                                                                     \
                s->MEMBER = colourOf(v);                                                                     \
            return true;                                                                                     \
        },                                                                                                   \
        [](E e) { return asScale(e) ? colourText(asScale(e)->MEMBER) : std::string(); });
        ZR_SCALE_FLOAT("markHeight", m_markHeight, s->m_dirty = true)
        ZR_SCALE_FLOAT("markWidth", m_markWidth, (void)0)
        ZR_SCALE_FLOAT("bigMarkWidth", m_bigMarkWidth, (void)0)
        ZR_SCALE_FLOAT("MarkDistance", m_markDistance, (void)0)
        t->registerAttribute(
            "bigMarkPeriod",
            [](E e, V v) {
                if (UIScale* s = asScale(e)) {
                    const unsigned long period = std::strtoul(std::string(v).c_str(), nullptr, 10);
                    s->m_bigMarkPeriod = period == 0 ? 1u : static_cast<unsigned>(period);
                }
                return true;
            },
            [](E e) { return asScale(e) ? fmt::format("{}", asScale(e)->m_bigMarkPeriod) : std::string(); });
        ZR_SCALE_COLOUR("bidirectionalColor", m_bidirectionalColor)
        ZR_SCALE_COLOUR("markLabelColor", m_markLabelColor)
        ZR_SCALE_COLOUR("positiveMarkLabelColor", m_positiveMarkLabelColor)
        ZR_SCALE_COLOUR("negativeMarkLabelColor", m_negativeMarkLabelColor)
        t->registerAttribute(
            "bidirectional",
            [](E e, V v) {
                if (UIScale* s = asScale(e))
                    s->m_bidirectional = stringToBool(v);
                return true;
            },
            [](E e) { return std::string(asScale(e) && asScale(e)->m_bidirectional ? "true" : "false"); });
        ZR_SCALE_FLOAT("opacityStartValue", m_opacityStartValue, (void)0)
        ZR_SCALE_FLOAT("opacityValuePeriod", m_opacityValuePeriod,
                       s->m_opacityValuePeriod =
                           s->m_opacityValuePeriod == 0.0f ? 1.0f : s->m_opacityValuePeriod)
        ZR_SCALE_FLOAT("opacityTurnValue", m_opacityTurnValue, (void)0)
        t->registerAttribute(
            "markMaxValue",
            [](E e, V v) {
                if (UIScale* s = asScale(e))
                    s->m_markMaxValue = std::atof(std::string(v).c_str());
                return true;
            },
            [](E e) { return asScale(e) ? fmt::format("{}", asScale(e)->m_markMaxValue) : std::string(); });
        t->registerAttribute(
            "markMinValue",
            [](E e, V v) {
                if (UIScale* s = asScale(e))
                    s->m_markMinValue = std::atof(std::string(v).c_str());
                return true;
            },
            [](E e) { return asScale(e) ? fmt::format("{}", asScale(e)->m_markMinValue) : std::string(); });
#undef ZR_SCALE_FLOAT
#undef ZR_SCALE_COLOUR
        t->fallbackSetter = &AttributeRegistry::setOnElement;
        t->fallbackGetter = &AttributeRegistry::getFromElement;
        return t;
    }();
    return *table;
}

void UIScale::registerAttributes() {
    static const bool done = [] {
        ElementClassInfo& record = elementClassInfo<UIScale>();
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

void UIScale::registerClass() {
    static const bool done = [] {
        registerElementClass<UIScale>("scale");
        return true;
    }();
    (void)done;
}

bool UIScale::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIScale::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIScale*>(this));
}

void UIScale::onUpdate() {
    if (!m_dirty)
        return;
    m_dirty = false;
    rebuildMarks();
}

void UIScale::rebuildMarks() {
    invalidateDrawing();
    const float height = getHeight();
    const float width = getWidth();
    const float topMargin = getMargins().top;
    m_valueStep = 0.0f;
    const float step = m_markDistance + m_markHeight;
    double lo = 0.0, hi = std::numeric_limits<double>::max();
    if (m_provider) {
        const double a = m_provider->valueAt(height + topMargin);
        const double b = m_provider->valueAt(topMargin);
        lo = std::min(a, b);
        hi = std::max(a, b);
    }
    m_visibleMin = std::max(lo, m_markMinValue);
    m_visibleMax = std::min(hi, m_markMaxValue);

    std::size_t i = 0;
    long first = -1, last = -1;
    // A step that is not positive would never end the loop.
    for (float y = 1.0f; y < getHeight() - 1.0f && step > 0.0f; y += step, ++i) {
        if (i == m_marks.size()) {
            Mark mark;
            mark.left = width - m_markWidth;
            mark.right = width;
            mark.top = y;
            mark.bottom = y + m_markHeight;
            m_marks.push_back(mark);
        }
        Mark& mark = m_marks[i];
        if (m_provider) {
            const double value = m_provider->valueAt(mark.top + (mark.bottom - mark.top) / 2.0f + topMargin);
            mark.value = value;
            std::uint32_t colour = m_bidirectional
                                       ? m_bidirectionalColor
                                       : (value > 0.0 ? m_positiveMarkColor : m_negativeMarkColor);
            std::uint32_t alpha = 255;
            if (m_labelNegativeMarks || value >= 0.0) {
                double o;
                if (m_relativeOpacity) {
                    const double limit = value > 0.0 ? m_visibleMax : m_visibleMin;
                    o = std::fabs(value) / std::fabs(limit) * m_opacityStartValue + m_opacityTurnValue;
                } else {
                    o = std::fabs(value) / m_opacityValuePeriod * m_opacityTurnValue + m_opacityStartValue;
                }
                if (o - 1.0 > 2.220446049250313e-16)
                    o = 1.0;
                const double scaled = o * 255.0;
                alpha = std::isfinite(scaled) && scaled >= 0.0 && scaled < 255.0
                            ? static_cast<std::uint32_t>(scaled)
                            : 255u;
            }
            mark.color = (colour & 0x00FFFFFFu) | (alpha << 24);
        }
        const double value = mark.value;
        mark.inRange = m_markMinValue < value && value < m_markMaxValue;
        mark.big = i % m_bigMarkPeriod == 0 && (value >= 0.0 || m_labelNegativeMarks);
        mark.left = width - (mark.big ? m_bigMarkWidth : m_markWidth);
        mark.clamped = false;
        if (mark.inRange) {
            if (first < 0)
                first = static_cast<long>(i);
            last = static_cast<long>(i);
        }
    }
    if (!m_marks.empty() && first >= 0 && first != last) {
        const auto f = static_cast<std::size_t>(first), l = static_cast<std::size_t>(last);
        m_valueStep =
            static_cast<float>(std::fabs(m_marks[f].value - m_marks[l].value) / static_cast<double>(l - f));
        placeLimitLabels(f, l);
    }
    for (std::size_t j = i; j < m_marks.size(); ++j)
        m_marks[j].inRange = false;
}

void UIScale::placeLimitLabels(std::size_t first, std::size_t last) {
    const float width = getWidth();
    for (std::size_t index : {first, last}) {
        Mark& mark = m_marks[index];
        mark.big = m_labelNegativeMarks || mark.value > 0.0;
        mark.left = width - (mark.big ? m_bigMarkWidth : m_markWidth);
    }
    const bool firstIsLower = m_marks[first].value <= m_marks[last].value;
    snapToLimits(m_marks[firstIsLower ? first : last], m_marks[firstIsLower ? last : first]);
    const auto gap = static_cast<std::size_t>(std::max(m_labelGap, 1));
    for (std::size_t j = first + 1; j < first + gap && j < m_marks.size(); ++j) {
        m_marks[j].big = false;
        m_marks[j].left = width - m_markWidth;
    }
    for (std::size_t k = 1; k < gap && k < last; ++k) {
        Mark& mark = m_marks[last - k];
        mark.big = false;
        mark.left = width - m_markWidth;
    }
}

void UIScale::snapToLimits(Mark& lower, Mark& upper) const {
    if (!m_snapLimitLabels || !(m_valueStep > 0.0f))
        return;
    const double step = m_valueStep;
    if (step > std::fabs(lower.value - m_markMinValue)) {
        lower.clamped = true;
        if (m_markMinValue != kNoLowerLimit && m_markMinValue != kNoUpperLimit)
            lower.value = m_markMinValue;
    }
    if (step > std::fabs(upper.value - m_markMaxValue)) {
        upper.clamped = true;
        if (m_markMaxValue != kNoLowerLimit && m_markMaxValue != kNoUpperLimit)
            upper.value = m_markMaxValue;
    }
}

std::string UIScale::labelText(double value) const {
    return (value > 0.0 ? "+" : "") + doubleToString(value, std::fabs(value) < 1.0 ? 2u : 0u) + m_labelSuffix;
}

void UIScale::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    for (const Mark& mark : m_marks) {
        if (!mark.inRange)
            continue;
        const float centre = mark.top + (mark.bottom - mark.top) / 2.0f;
        canvas.pushState();
        canvas.beginPath();
        canvas.setPen(renderer::canvas::Pen(mark.color, m_markHeight, renderer::canvas::Pen::Solid, 0, 0));
        canvas.drawLine({mark.left, centre}, {mark.right, centre});
        canvas.endPath();
        canvas.popState();
        if (mark.big)
            drawLabel(canvas, mark);
    }
}

void UIScale::drawLabel(renderer::Canvas& canvas, const Mark& mark) {
    // The labels take turns in the element's layout while it draws.
    TextLayout& layout = textLayoutForDrawing();
    layout.setHorizontalAlignment(TextLayout::AlignCenter);
    layout.setText(UString::fromUtf8(labelText(mark.value)));
    layout.setFontSize(m_labelFontSize);
    const bool signColour = m_snapLimitLabels && mark.clamped && mark.value != 0.0;
    const std::uint32_t colour =
        signColour ? (mark.value > 0.0 ? m_positiveMarkLabelColor : m_negativeMarkLabelColor)
                   : m_markLabelColor;
    layout.setSize(TextLayout::kUnbounded, 80);
    layout.update();
    const float textWidth = static_cast<float>(layout.lines.widestLine);
    const float textHeight = static_cast<float>(layout.lines.textHeight);
    layout.setSize(static_cast<std::uint32_t>(textWidth), 80);
    const float centre = mark.top + (mark.bottom - mark.top) / 2.0f;
    layout.setPosition(truncatedPosition(mark.left - textWidth - 5.0f),
                       truncatedPosition(centre - textHeight / 2.0f));
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(colour));
    canvas.drawTextLayout(layout);
    canvas.popState();
}

void UIScale::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    builder.beginArray("mark_values");
    for (const Mark& mark : m_marks) {
        if (mark.inRange && mark.big)
            builder.addRawValue(json::formatDoubleForJson(mark.value));
    }
    builder.endArray();
}

} // namespace F2
