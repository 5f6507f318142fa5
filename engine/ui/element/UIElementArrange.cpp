// How an element arranges its children (stacks, uniform spacing, flowing rows, stretch shares), the extent of
// its content and scrolling to fractions with the scroll bars in step.
#include "engine/base/Logger.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace F2 {

namespace {

struct FlowRow {
    std::size_t first = 0;
    std::size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
};

// The flow layout's rows, shared by every call and emptied after each.
std::vector<FlowRow>& flowRows() {
    static std::vector<FlowRow> rows;
    return rows;
}

float snapEasing(float t) {
    return easeOutQuart(t);
}

// A fraction that is not a number would leave the offset not a number for good.
bool finiteFraction(double fraction, const char* axis) {
    if (std::isfinite(fraction))
        return true;
    getLogger().warn("Scroll to fraction {} refused on the {} axis", fraction, axis);
    return false;
}

} // namespace

bool UIElement::flowsInStack(const UIElement* child) const {
    if (!child->m_visible)
        return false;
    if (child->isAnimationPositioned())
        return true;
    if (m_contentAlign == ContentStackVertical)
        return child->m_verticalAlignment == AlignFixed;
    if (m_contentAlign == ContentStackHorizontal)
        return child->m_horizontalAlignment == AlignFixed;
    return true;
}

bool UIElement::takesPart(const UIElement* child) const {
    if (m_contentAlign == ContentStackVertical || m_contentAlign == ContentStackHorizontal)
        return flowsInStack(child);
    return child->m_visible;
}

void UIElement::stackPrePass() {
    const bool vertical = m_contentAlign == ContentStackVertical;
    float total = 0.0f;
    for (UIElement* child : m_children) {
        if (!flowsInStack(child))
            continue;
        if (total > 0.0f) {
            if (vertical)
                child->writeLayout(child->m_y, child->m_y - total);
            else
                child->writeLayout(child->m_x, child->m_x - total);
        }
        if (vertical && child->m_heightMode == SizeStretch)
            total += child->m_height;
        else if (!vertical && child->m_widthMode == SizeStretch)
            total += child->m_width;
    }
}

void UIElement::layoutWithFixedModes(bool width, bool height) {
    const SizeMode w = m_widthMode;
    const SizeMode h = m_heightMode;
    if (width)
        m_widthMode = SizeFixed;
    if (height)
        m_heightMode = SizeFixed;
    doLayout();
    m_widthMode = w;
    m_heightMode = h;
}

void UIElement::distributeStretch() {
    if (m_contentAlign == ContentFloatLeft || m_contentAlign == ContentFloatRight ||
        m_contentAlign == ContentFloatCenter)
        return;
    bool any = false;
    for (const UIElement* child : m_children) {
        if (child->m_visible && (child->m_widthMode == SizeStretch || child->m_heightMode == SizeStretch)) {
            any = true;
            break;
        }
    }
    if (!any)
        return;
    float stretchWidths = 0.0f, stretchHeights = 0.0f, usedWidth = 0.0f, usedHeight = 0.0f;
    for (const UIElement* child : m_children) {
        if (!takesPart(child))
            continue;
        if (child->m_widthMode == SizeStretch)
            stretchWidths += child->m_stretchWidth;
        else
            usedWidth += child->m_scaleX * child->m_width;
        if (child->m_heightMode == SizeStretch)
            stretchHeights += child->m_stretchHeight;
        else
            usedHeight += child->m_scaleY * child->m_height;
        usedWidth += child->m_marginLeft + child->m_marginRight;
        usedHeight += child->m_marginTop + child->m_marginBottom;
    }
    const float freeWidth = stretchWidths > 0.0f ? std::max(0.0f, m_width - usedWidth) : 0.0f;
    const float freeHeight = stretchHeights > 0.0f ? std::max(0.0f, m_height - usedHeight) : 0.0f;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (!takesPart(child))
            continue;
        const bool width = child->m_widthMode == SizeStretch && stretchWidths > 0.0f;
        const bool height = child->m_heightMode == SizeStretch && stretchHeights > 0.0f;
        if (width)
            child->writeLayout(child->m_width,
                               freeWidth * child->m_stretchWidth / (stretchWidths * child->m_scaleX));
        if (height)
            child->writeLayout(child->m_height,
                               freeHeight * child->m_stretchHeight / (stretchHeights * child->m_scaleY));
        if (width || height)
            child->layoutWithFixedModes(width, height);
    }
}

void UIElement::stackChildren() {
    const bool vertical = m_contentAlign == ContentStackVertical;
    float position = 0.0f;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (!flowsInStack(child))
            continue;
        position += vertical ? child->m_marginTop : child->m_marginLeft;
        child->m_inLayout = true;
        child->writeLayout(vertical ? child->m_y : child->m_x, position);
        const SizeMode mode = vertical ? child->m_heightMode : child->m_widthMode;
        if (mode == SizeFill && std::fabs(position) > kEpsilon) {
            if (vertical)
                child->writeLayout(child->m_height, m_height - position - child->m_marginBottom);
            else
                child->writeLayout(child->m_width, m_width - position - child->m_marginRight);
            for (UIElement* grandChild : child->m_children) {
                if (grandChild->m_visible)
                    grandChild->doLayout();
            }
        }
        child->m_inLayout = false;
        if (vertical)
            position = position + child->m_scaleY * child->m_height + child->m_marginBottom;
        else
            position = position + child->m_scaleX * child->m_width + child->m_marginRight;
    }
}

void UIElement::spaceUniformly() {
    float total = 0.0f;
    std::size_t count = 0;
    for (const UIElement* child : m_children) {
        if (child->m_visible) {
            total += child->m_width;
            ++count;
        }
    }
    if (count == 0)
        return;
    const float gap = (m_width - total) / (2.0f * static_cast<float>(count));
    bool first = true;
    float previousPosition = 0.0f, previousWidth = 0.0f;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (!child->m_visible)
            continue;
        const float position = first ? gap : previousPosition + previousWidth + 2.0f * gap;
        first = false;
        child->writeLayout(child->m_x, position);
        if (child->m_layoutDirty &&
            (child->m_widthMode != SizeFixed || child->hasPercentSize() || !child->m_parent))
            child->updateLayout();
        previousPosition = position;
        previousWidth = child->m_width;
    }
}

void UIElement::flowChildren() {
    if (m_children.empty())
        return;
    float rowLimit = m_width;
    if (m_widthMode == SizeAuto) {
        UIElement* reference = this;
        while (reference->m_parent && reference->m_widthMode == SizeAuto)
            reference = reference->m_parent;
        rowLimit = reference->m_width;
    }
    float heightLimit = m_maxHeight;
    if (m_height > 0.0f && m_height < m_maxHeight)
        heightLimit = m_height;

    auto& rows = flowRows();
    rows.clear();
    rows.push_back({0, 0, 0.0f, 0.0f});
    float closedHeight = 0.0f;
    bool anyStretch = false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (!child->m_visible)
            continue;
        if (child->m_widthMode == SizeStretch) {
            anyStretch = true;
            child->writeLayout(child->m_width, std::max(child->m_minWidth, 1.0f));
        }
        FlowRow& row = rows.back();
        if ((child->m_width + child->m_marginLeft) * child->m_scaleX + row.width > rowLimit &&
            closedHeight < heightLimit && i != row.first) {
            row.end = i;
            row.width = std::min(row.width, rowLimit);
            closedHeight += row.height;
            rows.push_back({i, i, 0.0f, 0.0f});
        }
        FlowRow& current = rows.back();
        current.width += (child->m_marginLeft + child->m_width + child->m_marginRight) * child->m_scaleX;
        current.height = std::max(
            current.height, (child->m_marginTop + child->m_height + child->m_marginBottom) * child->m_scaleY);
    }
    rows.back().end = m_children.size();
    rows.back().width = std::min(rows.back().width, rowLimit);

    if (anyStretch) {
        for (FlowRow& row : rows) {
            float factors = 0.0f, used = 0.0f;
            for (std::size_t i = row.first; i < row.end; ++i) {
                const UIElement* child = m_children[i];
                if (!child->m_visible)
                    continue;
                if (child->m_widthMode == SizeStretch)
                    factors += child->m_stretchWidth;
                else
                    used += child->m_scaleX * child->m_width;
                used += (child->m_marginLeft + child->m_marginRight) * child->m_scaleX;
            }
            for (std::size_t i = row.first; i < row.end; ++i) {
                UIElement* child = m_children[i];
                if (!child->m_visible || child->m_widthMode != SizeStretch || factors <= 0.0f)
                    continue;
                const float old = child->m_width;
                float width = (rowLimit - used) * child->m_stretchWidth / (factors * child->m_scaleX);
                if (width < child->m_minWidth) {
                    width = child->m_minWidth;
                    used += width * child->m_scaleX;
                    factors -= child->m_stretchWidth;
                }
                child->writeLayout(child->m_width, width);
                child->layoutWithFixedModes(true, false);
                row.width += (child->m_width - old) * child->m_scaleX;
            }
        }
    }

    float top = 0.0f;
    m_contentWidth = 0.0f;
    m_contentHeight = 0.0f;
    for (const FlowRow& row : rows) {
        float position = 0.0f;
        if (m_contentAlign == ContentFloatRight)
            position = rowLimit;
        else if (m_contentAlign == ContentFloatCenter)
            position = (rowLimit - row.width) * 0.5f;
        for (std::size_t i = row.first; i < row.end; ++i) {
            UIElement* child = m_children[i];
            if (!child->m_visible)
                continue;
            float x;
            if (m_contentAlign == ContentFloatRight) {
                x = position - (child->m_marginRight + child->m_width) * child->m_scaleX;
                position = x - child->m_marginLeft * child->m_scaleX;
            } else {
                x = child->m_scaleX * child->m_marginLeft + position;
                position = (child->m_marginRight + child->m_width) * child->m_scaleX + x;
            }
            float y;
            if (child->m_verticalAlignment == AlignCenter)
                y = (row.height - child->m_height * child->m_scaleY) * 0.5f + top;
            else if (child->m_verticalAlignment == AlignBottom)
                y = top + row.height - (child->m_marginBottom + child->m_height) * child->m_scaleY;
            else
                y = child->m_marginTop * child->m_scaleY + top;
            child->writeLayout(child->m_x, x);
            child->writeLayout(child->m_y, y);
        }
        m_contentWidth = std::max(m_contentWidth, row.width);
        top += row.height;
        m_contentHeight = top;
    }
    rows.clear();
}

std::pair<float, float> UIElement::centringOffsets() {
    if (m_scrollAlign != AlignCenter || m_children.empty())
        return {0.0f, 0.0f};
    UIElement* first = m_children.front();
    if (first->m_layoutDirty)
        first->updateLayout();
    return {(getWidth() - (first->m_marginLeft + first->m_width + first->m_marginRight)) * 0.5f,
            (getHeight() - (first->m_marginTop + first->m_height + first->m_marginBottom)) * 0.5f};
}

void UIElement::measureContent() {
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (const UIElement* child : m_children) {
        if (!child->m_visible)
            continue;
        const float right = child->m_width + child->m_x + child->m_marginRight;
        const float bottom = child->m_height + child->m_y + child->m_marginBottom;
        minX = std::min(minX, right);
        maxX = std::max(maxX, right);
        minY = std::min(minY, bottom);
        maxY = std::max(maxY, bottom);
    }
    m_contentWidth = maxX - minX;
    m_contentHeight = maxY - minY;
    m_contentMeasured = true;
    if ((m_scrollVertical && m_height > m_contentHeight) ||
        (m_scrollHorizontal && m_width > m_contentWidth)) {
        invalidateDrawing();
        m_scrollOffsetX = 0.0f;
        m_scrollOffsetY = 0.0f;
        if (m_scrollAlign == AlignCenter && !m_children.empty()) {
            UIElement* first = m_children.front();
            if (first->m_layoutDirty)
                first->doLayout();
            if (m_scrollHorizontal)
                m_scrollOffsetX =
                    (m_width - (first->m_marginLeft + first->m_width + first->m_marginRight)) * 0.5f;
            if (m_scrollVertical)
                m_scrollOffsetY =
                    (m_height - (first->m_marginTop + first->m_height + first->m_marginBottom)) * 0.5f;
        }
        syncScrollBars();
    }
}

void UIElement::setScrollDirections(bool horizontal, bool vertical) {
    m_scrollHorizontal = horizontal;
    m_scrollVertical = vertical;
    invalidateDrawing();
}

void UIElement::setScrollAlign(Alignment alignment) {
    if (alignment == m_scrollAlign)
        return;
    m_scrollAlign = alignment;
    invalidateLayout();
}

void UIElement::attachScrollBar(UIScrollBar* bar) {
    if (!m_scrollBars)
        m_scrollBars = std::make_unique<ScrollBars>();
    if (!bar || bar->orientation() != UIScrollBar::Vertical)
        return;
    m_scrollBars->vertical = bar;
    bar->setScrolledElement(this);
}

UIScrollBar* UIElement::verticalScrollBar() const {
    return m_scrollBars ? m_scrollBars->vertical : nullptr;
}

UIScrollBar* UIElement::horizontalScrollBar() const {
    return m_scrollBars ? m_scrollBars->horizontal : nullptr;
}

void UIElement::detachScrollBar(UIScrollBar* bar) {
    if (!m_scrollBars)
        return;
    if (m_scrollBars->vertical == bar)
        m_scrollBars->vertical = nullptr;
    if (m_scrollBars->horizontal == bar)
        m_scrollBars->horizontal = nullptr;
}

void UIElement::setScrollOffset(float x, float y) {
    m_scrollOffsetX = x;
    m_scrollOffsetY = y;
    invalidateDrawing();
    syncScrollBars();
}

void UIElement::syncScrollBars() {
    // Unmeasured content would pass for content that fits and undo a scroll made before the first layout.
    if (!m_scrollBars || !m_contentMeasured)
        return;
    if (UIScrollBar* bar = m_scrollBars->horizontal) {
        const float width = getWidth();
        bar->setRange(width, m_contentWidth);
        bar->setPosition(-m_scrollOffsetX / (m_contentWidth - width));
        if (m_contentWidth <= width && bar->isEnabled()) {
            bar->reset();
            invalidateDrawing();
            m_scrollOffsetX = 0.0f;
        }
        bar->setEnabled(m_contentWidth > width);
    }
    if (UIScrollBar* bar = m_scrollBars->vertical) {
        const float height = getHeight();
        bar->setRange(height, m_contentHeight);
        bar->setPosition(-m_scrollOffsetY / (m_contentHeight - height));
        if (m_contentHeight <= height && bar->isEnabled()) {
            bar->reset();
            invalidateDrawing();
            m_scrollOffsetY = 0.0f;
        }
        bar->setEnabled(m_contentHeight > height);
    }
}

void UIElement::scrollToFractionY(double fraction) {
    if (!finiteFraction(fraction, "vertical"))
        return;
    const float height = getHeight();
    const float overflow = m_contentHeight - height;
    const float offset = static_cast<float>(-static_cast<double>(overflow) * fraction);
    invalidateDrawing();
    m_scrollOffsetY = std::max(std::min(offset, 0.0f), -overflow);
    if (overflow < 0.0f)
        m_scrollOffsetY = 0.0f;
}

void UIElement::scrollToFractionX(double fraction) {
    if (!finiteFraction(fraction, "horizontal"))
        return;
    const float width = getWidth();
    const float overflow = m_contentWidth - width;
    const float offset = static_cast<float>(-static_cast<double>(overflow) * fraction);
    invalidateDrawing();
    m_scrollOffsetX = std::max(std::min(offset, 0.0f), -overflow);
    if (overflow < 0.0f)
        m_scrollOffsetX = 0.0f;
}

void UIElement::snapScroll(int steps) {
    if (!scrolls() || m_children.empty() || m_scrollAlign == AlignFixed)
        return;
    UIElement* first = m_children.front();
    if (first->m_layoutDirty)
        first->updateLayout();
    const float itemWidth = first->m_marginLeft + first->m_width + first->m_marginRight;
    const float itemHeight = first->m_marginTop + first->m_height + first->m_marginBottom;
    const bool centre = m_scrollAlign == AlignCenter;
    const float d = centre ? (getWidth() - itemWidth) * 0.5f : 0.0f;
    const float e = centre ? (getHeight() - itemHeight) * 0.5f : 0.0f;
    if (itemWidth == 0.0f || itemHeight == 0.0f)
        return;
    float targetX = 0.0f, targetY = 0.0f;
    if (m_scrollHorizontal) {
        const int n = steps + static_cast<int>(0.49f - (m_scrollOffsetX - d) / itemWidth);
        targetX =
            std::max(-(m_contentWidth - getWidth()) - d, std::min(d, d - static_cast<float>(n) * itemWidth));
    } else {
        const int n = steps + static_cast<int>(0.49f - (m_scrollOffsetY - e) / itemHeight);
        targetY = std::max(-(m_contentHeight - getHeight()) - e,
                           std::min(e, e - static_cast<float>(n) * itemHeight));
    }
    ScrollAnimation animation(500.0f, targetX, targetY);
    animation.easing = snapEasing;
    addAnimation(animation.build());
}

} // namespace F2
