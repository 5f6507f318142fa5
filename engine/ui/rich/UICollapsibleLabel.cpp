#include "engine/ui/rich/UICollapsibleLabel.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/rich/TextLineBoxes.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr int kControlKind = 11;
constexpr int kMaxLines = 10000;
// Stands for "no limit" in every size computation.
constexpr float kNoLimit = 100000.0f;
constexpr float kTiny = 0x1p-22f;
constexpr char16_t kEllipsis = u'\u2026';

UICollapsibleLabel* labelOf(UIElement* element) {
    return static_cast<UICollapsibleLabel*>(element);
}

std::uint32_t layoutSide(float value) {
    return static_cast<std::uint32_t>(value > 0.0f ? value : kNoLimit);
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "collapsedLines",
        [](E e, V v) { return labelOf(e)->setCollapsedLines(stringToUInt(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", labelOf(e)->collapsedLines()); });
    table.registerAttribute(
        "toggleOnClick", [](E e, V v) { return labelOf(e)->setToggleOnClick(stringToBool(v)), true; },
        [](E e) { return std::string(labelOf(e)->toggleOnClick() ? "true" : "false"); });
    table.registerAttribute(
        "expandTime",
        [](E e, V v) { return labelOf(e)->setExpandTime(stringToInt(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", labelOf(e)->expandTime()); });
    table.registerAttribute(
        "collapseTime",
        [](E e, V v) { return labelOf(e)->setCollapseTime(stringToInt(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", labelOf(e)->collapseTime()); });
    table.registerAttribute(
        "collapsedPadding",
        [](E e, V v) { return labelOf(e)->setCollapsedPadding(stringToFloat(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", labelOf(e)->collapsedPadding()); });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

} // namespace

UICollapsibleLabel::UICollapsibleLabel() {
    registerTrackedDrawing<UICollapsibleLabel>();
    m_kind = kControlKind;
    setMaxLines(kMaxLines);
    m_animTick = nowMs();
}

UICollapsibleLabel::~UICollapsibleLabel() = default;

void UICollapsibleLabel::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UICollapsibleLabel>("collapsiblelabel");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
}

AttributeRegistry& UICollapsibleLabel::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UICollapsibleLabel::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UICollapsibleLabel::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UICollapsibleLabel*>(this));
}

std::int64_t UICollapsibleLabel::nowMs() {
    return UIEnvironment::current().elapsedMs();
}

UIElement* UICollapsibleLabel::clone() {
    auto* copy = new UICollapsibleLabel();
    copy->copyPropertiesFrom(*this);
    copy->m_text = m_text;
    copy->m_collapsedText = m_collapsedText;
    copy->m_collapsedLines = m_collapsedLines;
    copy->m_expanded = m_expanded;
    copy->m_measured = m_measured;
    copy->m_toggleOnClick = m_toggleOnClick;
    copy->m_animElapsed = m_animElapsed;
    copy->m_animDuration = m_animDuration;
    copy->m_expandTime = m_expandTime;
    copy->m_collapseTime = m_collapseTime;
    copy->m_animTick = m_animTick;
    copy->m_direction = m_direction;
    copy->m_minWidth = m_minWidth;
    copy->m_minHeight = m_minHeight;
    copy->m_maxWidth = m_maxWidth;
    copy->m_maxHeight = m_maxHeight;
    copy->m_collapsedWidth = m_collapsedWidth;
    copy->m_collapsedHeight = m_collapsedHeight;
    copy->m_tailOffset = m_tailOffset;
    copy->m_expandedWidth = m_expandedWidth;
    copy->m_expandedHeight = m_expandedHeight;
    copy->m_tailTop = m_tailTop;
    copy->m_collapsedPadding = m_collapsedPadding;
    copy->m_currentWidth = m_currentWidth;
    copy->m_currentHeight = m_currentHeight;
    copy->m_appliedWidth = m_appliedWidth;
    copy->m_appliedHeight = m_appliedHeight;
    copy->m_savedElision = m_savedElision;
    copy->m_sizeChanged = m_sizeChanged;
    return copy;
}

void UICollapsibleLabel::setText(const UString& text) {
    if (text.isEmpty() && m_text.isEmpty())
        return;
    m_text = text;
    m_measured = false;
    textLayout().setMultiLine(true);
    // The element's own setter also follows the layout's elision (for the automatic tooltip).
    UIElement::setText(text);
}

void UICollapsibleLabel::setCollapsedLines(std::uint32_t lines) {
    lines = std::max<std::uint32_t>(lines, 1);
    if (lines != m_collapsedLines)
        m_measured = false;
    m_collapsedLines = lines;
}

void UICollapsibleLabel::setCollapsedPadding(float padding) {
    setDrawnValue(m_collapsedPadding, std::max(padding, 0.0f));
}

void UICollapsibleLabel::startAnimation(bool expanded, std::int32_t direction, std::int64_t durationMs) {
    m_expanded = expanded;
    m_animElapsed = 0;
    m_animDuration = durationMs;
    m_direction = direction;
    m_animTick = nowMs();
    invalidateDrawing();
}

void UICollapsibleLabel::expand(std::int64_t durationMs) {
    startAnimation(true, Expanding, durationMs);
}

void UICollapsibleLabel::collapse(std::int64_t durationMs) {
    startAnimation(false, Collapsing, durationMs);
}

void UICollapsibleLabel::collapseNow() {
    startAnimation(false, Collapsing, 0);
    animationStep();
}

bool UICollapsibleLabel::canExpand() {
    if (measureNeeded())
        measure();
    return std::fabs(m_collapsedWidth - m_expandedWidth) > kTiny ||
           std::fabs(m_collapsedHeight - m_expandedHeight) > kTiny;
}

void UICollapsibleLabel::onClick(float, float) {
    if (!isEnabled() || !m_toggleOnClick)
        return;
    if (m_expanded)
        collapse(m_collapseTime);
    else
        expand(m_expandTime);
}

bool UICollapsibleLabel::measureNeeded() {
    if (m_text.isEmpty())
        return false;
    return !m_measured || minWidth() != m_minWidth || minHeight() != m_minHeight ||
           maxWidth() != m_maxWidth || maxHeight() != m_maxHeight ||
           textLayoutForDrawing().elisionMode() != m_savedElision;
}

void UICollapsibleLabel::measure() {
    m_measured = true;
    m_minWidth = minWidth();
    m_minHeight = minHeight();
    m_maxWidth = maxWidth();
    m_maxHeight = maxHeight();
    setMaxLines(kMaxLines);

    m_collapsedWidth = std::min(m_minWidth, m_maxWidth);
    m_collapsedHeight = std::min(m_minHeight, m_maxHeight);
    if (m_collapsedWidth <= 0.0f && m_maxWidth < kNoLimit)
        m_collapsedWidth = m_maxWidth;
    if (m_collapsedHeight <= 0.0f && m_maxHeight < kNoLimit)
        m_collapsedHeight = m_maxHeight;
    m_expandedWidth = std::max(m_minWidth, m_maxWidth);
    m_expandedHeight = std::max(m_minHeight, m_maxHeight);
    if (m_expandedWidth >= kNoLimit)
        m_expandedWidth = 0.0f;
    if (m_expandedHeight >= kNoLimit)
        m_expandedHeight = 0.0f;

    TextLayout& layout = textLayoutForDrawing();
    m_savedElision = layout.elisionMode();
    layout.setMultiLine(true);
    layout.setPosition(0, 0);
    layout.setTextCopy(m_text);

    layout.setSize(layoutSide(m_expandedWidth), layoutSide(m_expandedHeight));
    float widest = 0.0f;
    float total = 0.0f;
    for (const TextLineBox& line : textLineBoxes(layout)) {
        widest = std::max(widest, line.width());
        total += line.height();
    }
    m_expandedWidth = std::max(m_expandedWidth, widest);
    m_expandedHeight = std::max(m_expandedHeight, total);

    layout.setSize(layoutSide(m_collapsedWidth), layoutSide(m_collapsedHeight));
    const std::vector<TextLineBox> lines = textLineBoxes(layout);
    const std::size_t shown = std::min<std::size_t>(m_collapsedLines, lines.size());
    float h = 0.0f;
    float w = m_collapsedWidth > 0.0f ? m_collapsedWidth : kNoLimit;
    float lastHeight = 0.0f;
    for (std::size_t i = 0; i < shown; ++i) {
        h += lines[i].height();
        w = std::min(w, lines[i].width());
        lastHeight = lines[i].height();
    }
    m_collapsedText = UString();
    if (lines.size() > m_collapsedLines) {
        const TextLineBox& tail = lines[m_collapsedLines - 1];
        m_tailTop = tail.top;
        const int last = std::min(tail.last, m_text.length() - 1);
        m_collapsedText = m_text.substr(tail.first, last - tail.first + 1).trimmed();
        m_collapsedText += UString::fromUtf32(std::u32string(1, kEllipsis));
    }
    m_collapsedWidth = std::max(m_collapsedWidth, w);
    m_collapsedHeight = m_collapsedHeight <= 0.0f ? h : std::min(m_collapsedHeight, h);
    m_tailOffset = m_collapsedText.isEmpty() ? 0.0f : m_collapsedHeight - lastHeight;

    m_currentWidth = m_expanded ? m_expandedWidth : m_collapsedWidth;
    m_currentHeight = m_expanded ? m_expandedHeight : m_collapsedHeight;
    applySize();
    invalidateDrawing();
}

void UICollapsibleLabel::applySize() {
    if (width() != m_appliedWidth || height() != m_appliedHeight) {
        setWidth(m_appliedWidth);
        setHeight(m_appliedHeight);
        if (m_sizeChanged) {
            const double progress =
                m_animDuration > 0 ? static_cast<double>(m_animElapsed) / static_cast<double>(m_animDuration)
                                   : 1.0;
            m_sizeChanged(m_currentWidth, m_currentHeight, progress, m_direction);
        }
    }
    if (m_currentWidth != m_appliedWidth || m_currentHeight != m_appliedHeight) {
        m_appliedWidth = m_currentWidth;
        m_appliedHeight = m_currentHeight;
        invalidateDrawing();
    }
}

void UICollapsibleLabel::animationStep() {
    if (m_direction == Idle) {
        applySize();
        return;
    }
    const std::int64_t now = nowMs();
    m_animElapsed = std::min(m_animElapsed + std::max<std::int64_t>(now - m_animTick, 0), m_animDuration);
    const double f =
        m_animDuration > 0 ? static_cast<double>(m_animElapsed) / static_cast<double>(m_animDuration) : 1.0;
    const auto share = static_cast<float>(m_direction == Expanding ? f : 1.0 - f);
    m_currentWidth = m_collapsedWidth + (m_expandedWidth - m_collapsedWidth) * share;
    m_currentHeight = m_collapsedHeight + (m_expandedHeight - m_collapsedHeight) * share;
    applySize();
    if (m_animElapsed >= m_animDuration)
        m_direction = Idle;
    m_animTick = now;
    // Animating changes what is drawn on every frame.
    invalidateDrawing();
}

void UICollapsibleLabel::afterLayout() {
    if (measureNeeded())
        measure();
    applySize();
}

void UICollapsibleLabel::drawContent(renderer::Canvas& canvas) {
    if (measureNeeded())
        measure();
    animationStep();
    UIElement::drawContent(canvas);
    TextLayout& layout = textLayoutForDrawing();
    if (layout.text().isEmpty())
        return;
    const float w = width();
    const float h = height();
    layout.setPosition(0, 0);
    layout.setMultiLine(true);
    canvas.setBrush(renderer::canvas::Brush::solid(getColor().packed()));
    auto clipped = [&canvas, &layout](const renderer::canvas::RectF& clip) {
        canvas.pushClip();
        canvas.setClipRect(clip, true);
        canvas.drawTextLayout(layout);
        canvas.popClip();
    };
    if (m_expanded || m_direction != Idle) {
        layout.setSize(layoutSide(m_expandedWidth), layoutSide(m_expandedHeight));
        layout.setElisionMode(TextLayout::ElideNone);
        clipped({0.0f, 0.0f, w, h});
        layout.setElisionMode(m_savedElision);
        return;
    }
    const float b = m_tailOffset > 0.0f ? m_tailOffset : m_collapsedHeight;
    layout.setSize(layoutSide(m_collapsedWidth), static_cast<std::uint32_t>(std::max(m_tailOffset, 0.0f)));
    const bool tail = !m_collapsedText.isEmpty();
    if (!(tail && m_collapsedLines == 1))
        clipped({0.0f, 0.0f, w, b});
    if (!tail)
        return;
    layout.setElisionMode(m_savedElision);
    layout.setPosition(0, static_cast<std::int32_t>(m_tailTop));
    layout.setSize(static_cast<std::uint32_t>(std::max(m_collapsedWidth - m_collapsedPadding, 0.0f)),
                   static_cast<std::uint32_t>(std::max(m_collapsedHeight - m_tailOffset, 0.0f)));
    layout.setMultiLine(false);
    layout.setTextCopy(m_collapsedText);
    clipped({0.0f, m_tailTop, w, m_tailTop + b});
    layout.setTextCopy(m_text);
    layout.setMultiLine(true);
}

} // namespace F2
