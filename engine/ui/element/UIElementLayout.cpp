// The layout pass of an element: dirty marking, the entry points, sizing and placement in the parent.
#include "engine/base/Logger.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/ui/element/UIElement.h"

#include <cmath>
#include <deque>
#include <limits>

namespace F2 {

namespace {

bool hasPercent(float value) {
    return !std::isnan(value) && std::fabs(value) >= UIElement::kEpsilon;
}

float screenWidth() {
    return MVScreen::instance()->width();
}

float screenHeight() {
    return MVScreen::instance()->height();
}

// An integer for the text layout: 0 for NaN and values outside the range.
std::int32_t toInt32(float value) {
    if (std::isnan(value) || value < -2147483648.0f || value >= 2147483648.0f)
        return 0;
    return static_cast<std::int32_t>(value);
}

std::uint32_t toUInt32(float value) {
    if (std::isnan(value) || value < 0.0f || value >= 4294967296.0f)
        return 0;
    return static_cast<std::uint32_t>(value);
}

// The widest laid-out line, the lines broken again first when stale.
float naturalWidth(TextLayout& layout) {
    layout.update();
    return static_cast<float>(layout.lines.widestLine);
}

float blockHeight(TextLayout& layout) {
    layout.update();
    return static_cast<float>(layout.lines.textHeight);
}

float nanAsZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// The notification queue of updateLayout, shared by every call.
std::deque<UIElement*>& notifyQueue() {
    static std::deque<UIElement*> queue;
    return queue;
}

} // namespace

std::uint32_t& UIElement::layoutPassCounter() {
    static std::uint32_t counter = 0;
    return counter;
}

bool UIElement::hasPercentSize() const {
    return hasPercent(m_percentWidth) || hasPercent(m_percentHeight);
}

bool UIElement::isXFree() const {
    if (!m_parent)
        return true;
    const ContentAlign parent = m_parent->m_contentAlign;
    if (parent != ContentNone && parent != ContentStackVertical && parent != ContentUniformVertical)
        return false;
    switch (effectiveHorizontalAlignment()) {
    case AlignFixed:
    case AlignTop:
    case AlignBottom:
    case AlignAfter:
    case AlignBefore:
        return true;
    default:
        return false;
    }
}

bool UIElement::isYFree() const {
    if (!m_parent)
        return true;
    const ContentAlign parent = m_parent->m_contentAlign;
    if (parent != ContentNone && parent != ContentStackHorizontal && parent != ContentUniformHorizontal)
        return false;
    switch (effectiveVerticalAlignment()) {
    case AlignFixed:
    case AlignLeft:
    case AlignRight:
    case AlignAfter:
    case AlignBefore:
        return true;
    default:
        return false;
    }
}

// --- Marking
// ---------------------------------------------------------------------------------------------------

void UIElement::requestLayout(bool propagate, bool immediate) {
    // A layout left for the drawing needs the next frame drawn; one made now reports what it changes.
    if (!immediate)
        invalidateDrawing();
    if (propagate)
        invalidateLayout();
    else
        m_layoutDirty = true;
    if (immediate)
        updateLayout();
}

void UIElement::markDirtyWalk() {
    if (m_layoutDirty)
        return;
    UIElement* element = this;
    while (true) {
        if (element->m_inLayout)
            return;
        element->m_layoutDirty = true;
        for (UIElement* child : element->m_children) {
            if (element->m_contentAlign != ContentNone || child->m_widthMode == SizeFill ||
                child->m_heightMode == SizeFill || child->hasPercentSize())
                child->markDirtyWalk();
        }
        UIElement* parent = element->m_parent;
        while (parent &&
               (parent->m_widthMode == SizeAuto || parent->m_heightMode == SizeAuto ||
                parent->m_contentAlign != ContentNone) &&
               !parent->m_layoutDirty && !parent->m_inLayout) {
            parent->markDirtyWalk();
            parent = parent->m_parent;
        }
        if (parent && (element->m_widthMode == SizeStretch || element->m_heightMode == SizeStretch) &&
            !parent->m_layoutDirty && !parent->m_inLayout) {
            element = parent;
            continue;
        }
        return;
    }
}

void UIElement::invalidateLayout() {
    invalidateDrawing();
    markDirtyWalk();
}

// --- Entry points
// ----------------------------------------------------------------------------------------------

void UIElement::updateLayout() {
    if (m_inLayout || !m_visible)
        return;
    // The topmost element on the way up that waits for a restyle is restyled first.
    UIElement* restyle = nullptr;
    for (UIElement* e = this; e; e = e->container()) {
        if (e->m_styleState && e->m_styleState->needsRestyle)
            restyle = e;
    }
    if (restyle && styleHooks().applyStyles)
        styleHooks().applyStyles(restyle);

    UIElement* element = this;
    while (element->m_parent && element->m_parent->m_layoutDirty && !element->m_parent->m_inLayout &&
           element->m_parent->m_visible)
        element = element->m_parent;

    UIElement* laidOut = element;
    while (true) {
        if (laidOut->m_widthMode != SizeStretch && laidOut->m_heightMode != SizeStretch) {
            laidOut->doLayout();
            break;
        }
        UIElement* parent = laidOut->m_parent;
        if (!parent || parent->m_inLayout) {
            laidOut->doLayout();
            break;
        }
        if (parent->m_visible) {
            laidOut = parent;
            continue;
        }
        const SizeMode width = parent->m_widthMode;
        const SizeMode height = parent->m_heightMode;
        if (width == SizeStretch)
            parent->m_widthMode = SizeFixed;
        if (height == SizeStretch)
            parent->m_heightMode = SizeFixed;
        parent->doLayout();
        parent->m_widthMode = width;
        parent->m_heightMode = height;
        laidOut = parent;
        break;
    }

    auto& queue = notifyQueue();
    const std::size_t base = queue.size();
    queue.push_front(laidOut);
    while (queue.size() > base) {
        UIElement* next = queue.front();
        queue.pop_front();
        for (UIElement* child : next->m_children)
            queue.push_front(child);
        next->layoutUpdated();
    }
}

float UIElement::getWidth() {
    if (m_layoutDirty && (m_widthMode != SizeFixed || hasPercentSize() || !m_parent))
        updateLayout();
    return m_width;
}

float UIElement::getHeight() {
    if (m_layoutDirty && (m_heightMode != SizeFixed || hasPercentSize() || !m_parent))
        updateLayout();
    return m_height;
}

std::pair<float, float> UIElement::getSize() {
    if (m_layoutDirty &&
        (m_widthMode != SizeFixed || m_heightMode != SizeFixed || hasPercentSize() || !m_parent))
        updateLayout();
    return {m_width, m_height};
}

float UIElement::getX() {
    if (m_layoutDirty && m_parent && !isAnimationPositioned() && !isXFree())
        updateLayout();
    return m_x;
}

float UIElement::getY() {
    if (m_layoutDirty && m_parent && !isAnimationPositioned() && !isYFree())
        updateLayout();
    return m_y;
}

std::pair<float, float> UIElement::getPosition() {
    if (m_layoutDirty && m_parent && !isAnimationPositioned() && !(isXFree() && isYFree()))
        updateLayout();
    return {m_x, m_y};
}

float UIElement::getOuterWidth() {
    if (m_layoutDirty)
        updateLayout();
    return m_marginLeft + m_width + m_marginRight;
}

float UIElement::getOuterHeight() {
    if (m_layoutDirty)
        updateLayout();
    return m_marginTop + m_height + m_marginBottom;
}

float UIElement::getScaledWidth() {
    float scale = 1.0f;
    for (const UIElement* e = this; e; e = e->m_parent)
        scale *= e->m_scaleX;
    return getWidth() * scale;
}

float UIElement::getScaledHeight() {
    float scale = 1.0f;
    for (const UIElement* e = this; e; e = e->m_parent)
        scale *= e->m_scaleY;
    return getHeight() * scale;
}

bool UIElement::isVisibleInTree() const {
    for (const UIElement* e = this; e; e = e->container()) {
        if (!e->m_visible)
            return false;
    }
    return true;
}

void UIElement::setVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    invalidateDrawing();
    if (m_parent && (m_parent->m_contentAlign != ContentNone || m_parent->m_widthMode == SizeAuto ||
                     m_parent->m_heightMode == SizeAuto))
        m_parent->invalidateLayout();
    invalidateLayout();
}

// --- Setters
// ---------------------------------------------------------------------------------------------------

void UIElement::setWidthMode(SizeMode mode) {
    if (mode == m_widthMode)
        return;
    m_widthMode = mode;
    invalidateDrawing();
    if (mode == SizeStretch)
        m_stretchWidth = 1.0f;
    if (mode != SizeFixed)
        invalidateLayout();
}

void UIElement::setHeightMode(SizeMode mode) {
    if (mode == m_heightMode)
        return;
    m_heightMode = mode;
    invalidateDrawing();
    if (mode == SizeStretch)
        m_stretchHeight = 1.0f;
    if (mode != SizeFixed)
        invalidateLayout();
}

void UIElement::setPercentWidth(float percent) {
    if (std::fabs(percent - m_percentWidth) <= kEpsilon)
        return;
    if (percent < 0.0f || (percent > 0.0f && percent < 1.0f) || percent > 1000.0f)
        getLogger().critical("setPercentWidth {}%", percent);
    m_percentWidth = percent;
    invalidateLayout();
}

void UIElement::setPercentHeight(float percent) {
    if (std::fabs(percent - m_percentHeight) <= kEpsilon)
        return;
    if (percent < 0.0f || (percent > 0.0f && percent < 1.0f) || percent > 1000.0f)
        getLogger().critical("setPercentHeight {}%", percent);
    m_percentHeight = percent;
    invalidateLayout();
}

void UIElement::setMinWidth(float value) {
    invalidateDrawing();
    m_minWidth = value;
    if (value > m_width || m_widthMode != SizeFixed)
        invalidateLayout();
}

void UIElement::setMinHeight(float value) {
    invalidateDrawing();
    m_minHeight = value;
    if (value > m_height || m_heightMode != SizeFixed)
        invalidateLayout();
}

void UIElement::setMaxWidth(float value) {
    invalidateDrawing();
    m_maxWidth = value;
    if (value < m_width || m_widthMode != SizeFixed)
        invalidateLayout();
}

void UIElement::setMaxHeight(float value) {
    invalidateDrawing();
    m_maxHeight = value;
    if (value < m_height || m_heightMode != SizeFixed)
        invalidateLayout();
}

void UIElement::setStretchWidth(float factor) {
    if (m_widthMode == SizeStretch && std::fabs(factor - m_stretchWidth) <= kEpsilon)
        return;
    m_widthMode = SizeStretch;
    m_stretchWidth = factor;
    invalidateLayout();
}

void UIElement::setStretchHeight(float factor) {
    if (m_heightMode == SizeStretch && std::fabs(factor - m_stretchHeight) <= kEpsilon)
        return;
    m_heightMode = SizeStretch;
    m_stretchHeight = factor;
    invalidateLayout();
}

void UIElement::setContentAlign(ContentAlign align) {
    if (align == m_contentAlign)
        return;
    m_contentAlign = align;
    invalidateLayout();
}

void UIElement::setHorizontalAlignment(Alignment alignment) {
    if (alignment == m_horizontalAlignment)
        return;
    m_horizontalAlignment = alignment;
    // Pixel snapping follows the alignment even where the layout does not.
    invalidateDrawing();
    if (alignment != AlignFixed)
        invalidateLayout();
}

void UIElement::setVerticalAlignment(Alignment alignment) {
    if (alignment == m_verticalAlignment)
        return;
    m_verticalAlignment = alignment;
    invalidateDrawing();
    if (alignment != AlignFixed)
        invalidateLayout();
}

void UIElement::setFillCellSize(float width, float height) {
    if (width == m_cellWidth && height == m_cellHeight)
        return;
    if ((m_widthMode == SizeFillCell && std::fabs(width - m_cellWidth) > kEpsilon) ||
        (m_heightMode == SizeFillCell && std::fabs(height - m_cellHeight) > kEpsilon))
        invalidateLayout();
    m_cellWidth = width;
    m_cellHeight = height;
    invalidateDrawing();
}

void UIElement::setSize(float width, float height) {
    m_width.set(width);
    m_height.set(height);
}

void UIElement::setX(float x) {
    if (!m_parent || isXFree())
        m_x.set(x);
}

void UIElement::setY(float y) {
    if (!m_parent || isYFree())
        m_y.set(y);
}

void UIElement::setPosition(float x, float y) {
    setX(x);
    setY(y);
}

namespace {

void writeImmediately(bool& flag, AnimatedFloat& property, float value) {
    const bool writing = flag;
    flag = true;
    property.set(value);
    property.completeTransition();
    flag = writing;
}

} // namespace

void UIElement::setXImmediately(float x) {
    writeImmediately(m_layoutWrite, m_x, x);
}

void UIElement::setYImmediately(float y) {
    writeImmediately(m_layoutWrite, m_y, y);
}

void UIElement::setWidthImmediately(float width) {
    writeImmediately(m_layoutWrite, m_width, width);
}

void UIElement::setHeightImmediately(float height) {
    writeImmediately(m_layoutWrite, m_height, height);
}

void UIElement::setPositionImmediately(float x, float y) {
    setXImmediately(x);
    setYImmediately(y);
}

void UIElement::setMargin(float value) {
    setMargins(value, value, value, value);
}

void UIElement::setMargins(float left, float top, float right, float bottom) {
    m_marginLeft.set(left);
    m_marginTop.set(top);
    m_marginRight.set(right);
    m_marginBottom.set(bottom);
}

void UIElement::setMarginHorizontal(float value) {
    m_marginLeft.set(value);
    m_marginRight.set(value);
}

void UIElement::setMarginVertical(float value) {
    m_marginTop.set(value);
    m_marginBottom.set(value);
}

void UIElement::setTextMargins(float left, float top, float right, float bottom) {
    invalidateDrawing();
    m_textMargins[0] = left;
    m_textMargins[1] = top;
    m_textMargins[2] = right;
    m_textMargins[3] = bottom;
}

// --- The pass
// --------------------------------------------------------------------------------------------------

void UIElement::writeLayout(AnimatedFloat& property, float value) {
    const bool writing = m_layoutWrite;
    m_layoutWrite = true;
    property.set(value);
    property.completeTransition();
    m_layoutWrite = writing;
}

void UIElement::writeLayoutClampMin(AnimatedFloat& property, float value) {
    property.set(value);
}

bool UIElement::isPlacedByParent(int) const {
    return m_parent &&
           (m_parent->m_contentAlign == ContentFloatLeft || m_parent->m_contentAlign == ContentFloatRight ||
            m_parent->m_contentAlign == ContentFloatCenter);
}

void UIElement::doLayout() {
    if (m_widthMode == SizeStretch) {
        writeLayout(m_width, 0.0f);
        if (m_heightMode == SizeStretch)
            writeLayout(m_height, 0.0f);
        return;
    }
    if (m_heightMode == SizeStretch) {
        writeLayout(m_height, 0.0f);
        return;
    }

    m_inLayout = true;
    ++layoutPassCounter();
    beforeLayout();
    syncScrollBars();

    if (m_widthMode == SizeFullscreen)
        writeLayout(m_width, screenWidth());
    if (m_heightMode == SizeFullscreen)
        writeLayout(m_height, screenHeight());

    const float imageWidth =
        m_background ? static_cast<float>(static_cast<std::uint16_t>(m_background->width)) : 0.0f;
    const float imageHeight =
        m_background ? static_cast<float>(static_cast<std::uint16_t>(m_background->height)) : 0.0f;
    auto writeIfChanged = [this](AnimatedFloat& property, float value) {
        if (value != property.value())
            writeLayout(property, value);
    };
    if (m_widthMode == SizeTexture)
        writeIfChanged(m_width, imageWidth);
    else if (m_widthMode == SizeHalfTexture)
        writeIfChanged(m_width, imageWidth * 0.5f);
    else if (m_widthMode == SizeTextureFit)
        writeIfChanged(m_width, imageHeight != 0.0f ? m_height * imageWidth / imageHeight : 0.0f);
    if (m_heightMode == SizeTexture)
        writeIfChanged(m_height, imageHeight);
    else if (m_heightMode == SizeHalfTexture)
        writeIfChanged(m_height, imageHeight * 0.5f);
    else if (m_heightMode == SizeTextureFit)
        writeIfChanged(m_height, imageWidth != 0.0f ? m_width * imageHeight / imageWidth : 0.0f);

    if (UIElement* container = this->container()) {
        if (m_widthMode == SizeFill)
            writeLayout(m_width, container->m_width - (m_marginLeft + m_marginRight));
        if (m_heightMode == SizeFill)
            writeLayout(m_height, container->m_height - (m_marginTop + m_marginBottom));
        if (m_widthMode == SizeFillCell)
            writeLayout(m_width, m_cellWidth);
        if (m_heightMode == SizeFillCell)
            writeLayout(m_height, m_cellHeight);
    }

    if (hasPercent(m_percentWidth))
        writeLayout(m_width,
                    (m_parent ? m_parent->m_width.value() : screenWidth()) * m_percentWidth / 100.0f);
    if (hasPercent(m_percentHeight))
        writeLayout(m_height,
                    (m_parent ? m_parent->m_height.value() : screenHeight()) * m_percentHeight / 100.0f);

    updateTextBox();
    measureTextWidth();
    fitHeightToText();
    resetAutoSize();

    if (m_minWidth > m_width)
        writeLayout(m_width, m_minWidth);
    if (m_minHeight > m_height)
        writeLayout(m_height, m_minHeight);
    if (m_width > m_maxWidth)
        writeLayout(m_width, m_maxWidth);
    if (m_height > m_maxHeight)
        writeLayout(m_height, m_maxHeight);

    placeInParent();

    if (m_contentAlign == ContentStackVertical || m_contentAlign == ContentStackHorizontal)
        stackPrePass();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (child->m_visible)
            child->doLayout();
    }
    distributeStretch();
    if (m_contentAlign == ContentStackVertical || m_contentAlign == ContentStackHorizontal)
        stackChildren();
    if (m_contentAlign == ContentUniformHorizontal)
        spaceUniformly();
    if (m_contentAlign == ContentFloatLeft || m_contentAlign == ContentFloatRight ||
        m_contentAlign == ContentFloatCenter)
        flowChildren();

    fitToChildren();

    if (m_minWidth > m_width)
        writeLayoutClampMin(m_width, m_minWidth);
    if (m_minHeight > m_height)
        writeLayoutClampMin(m_height, m_minHeight);
    if (m_width > m_maxWidth)
        writeLayout(m_width, m_maxWidth);
    if (m_height > m_maxHeight)
        writeLayout(m_height, m_maxHeight);

    measureContent();
    // Again with the content just measured: the bars would otherwise show the last layout's content until
    // something lays the element out once more.
    syncScrollBars();

    afterLayout();
    if (m_layoutCallback)
        m_layoutCallback();

    for (std::size_t i = 0; i < m_children.size(); ++i) {
        UIElement* child = m_children[i];
        if (child->m_layoutDirty)
            child->doLayout();
    }
    m_layoutDirty = false;
    m_inLayout = false;
}

void UIElement::placeInParent() {
    const float containerWidth = m_parent ? m_parent->m_width.value() : screenWidth();
    const float containerHeight = m_parent ? m_parent->m_height.value() : screenHeight();
    const bool positioned = isAnimationPositioned();
    if (!isPlacedByParent(0) && !positioned) {
        switch (m_horizontalAlignment) {
        case AlignCenter:
            writeLayout(m_x, (containerWidth - m_width) * m_scaleX * 0.5f);
            break;
        case AlignLeft:
            writeLayout(m_x, m_marginLeft);
            break;
        case AlignRight:
            writeLayout(m_x, containerWidth - m_scaleX * m_width - m_marginRight);
            break;
        case AlignAfter:
            writeLayout(m_x, containerWidth + m_marginLeft);
            break;
        case AlignBefore:
            writeLayout(m_x, -m_marginRight - m_scaleX * m_width);
            break;
        default:
            break;
        }
    }
    if (!isPlacedByParent(1) && !positioned) {
        switch (m_verticalAlignment) {
        case AlignCenter:
            writeLayout(m_y, (containerHeight - m_height) * m_scaleY * 0.5f);
            break;
        case AlignTop: {
            float y = m_marginTop;
            if (m_angle.value() != 0.0f) {
                if (std::fabs(m_angle.value() + 90.0f) <= kEpsilon)
                    y = m_width * 0.5f + m_marginRight;
                if (std::fabs(m_angle.value() - 90.0f) <= kEpsilon)
                    y = m_width * 0.5f + m_marginLeft;
            }
            writeLayout(m_y, y);
            break;
        }
        case AlignBottom:
            writeLayout(m_y, containerHeight - m_scaleY * m_height - m_marginBottom);
            break;
        case AlignAfter:
            writeLayout(m_y, containerHeight + m_marginTop);
            break;
        case AlignBefore:
            writeLayout(m_y, -m_height * m_scaleY - m_marginBottom);
            break;
        default:
            break;
        }
    }
}

void UIElement::updateTextBox() {
    if (!m_textLayout)
        return;
    TextLayout& layout = *m_textLayout;
    layout.setMultiLine(m_maxLines > 1);
    layout.setPosition(toInt32(m_textMargins[0]), toInt32(m_textMargins[1]));
    const float infinity = std::numeric_limits<float>::infinity();
    float w = m_maxWidth > 0.0f ? m_maxWidth : infinity;
    if (m_widthMode != SizeAuto && m_widthMode != SizeText && m_width.value() != 0.0f)
        w = m_width;
    float h = m_maxHeight > 0.0f ? m_maxHeight : infinity;
    if (m_heightMode != SizeAuto && m_heightMode != SizeText && m_height.value() != 0.0f)
        h = m_height;
    const float boxWidth =
        std::max(std::ceil(w - m_textMargins[0] - m_textMargins[2]), nanAsZero(m_minWidth));
    const float boxHeight =
        std::max(std::ceil(h - m_textMargins[1] - m_textMargins[3]), nanAsZero(m_minHeight));
    layout.setSize(toUInt32(boxWidth), toUInt32(boxHeight));
}

void UIElement::measureTextWidth() {
    if (m_widthMode != SizeText || !m_textLayout)
        return;
    const float screen = screenWidth();
    float available = screen;
    if (m_maxWidth != 0.0f && m_maxWidth < available)
        available = m_maxWidth;
    for (UIElement* a = m_parent; a; a = a->m_parent) {
        if (a->m_maxWidth != 0.0f && (a->m_maxWidth < available || available == 0.0f))
            available = a->m_maxWidth;
    }
    if (UIElement* parent = m_parent) {
        if (parent->m_widthMode != SizeAuto && parent->m_width.value() != 0.0f) {
            available = parent->m_width;
        } else if (parent->m_widthMode == SizeAuto) {
            float reference = 0.0f;
            for (UIElement* q = parent; q; q = q->m_parent) {
                if (!q->isAnimationPositioned() &&
                    (q->m_horizontalAlignment == AlignAfter || q->m_horizontalAlignment == AlignBefore ||
                     q->m_verticalAlignment == AlignAfter || q->m_verticalAlignment == AlignBefore)) {
                    reference = q->m_maxWidth;
                    break;
                }
                if (q->m_widthMode != SizeAuto) {
                    reference = q->m_width;
                    break;
                }
            }
            reference -= m_marginRight;
            if (reference != 0.0f && available > reference)
                available = reference;
        }
    }
    if (!isAnimationPositioned() && m_horizontalAlignment != AlignFixed) {
        if (m_horizontalAlignment == AlignLeft)
            available -= isPlacedByParent(0) ? m_x.value() : m_marginLeft.value();
    } else if (m_parent && m_parent->m_contentAlign == ContentStackHorizontal) {
        for (UIElement* sibling : m_parent->m_children) {
            if (sibling == this)
                break;
            if (sibling->m_visible &&
                (sibling->isAnimationPositioned() || sibling->m_horizontalAlignment == AlignFixed))
                available -=
                    sibling->m_marginLeft + sibling->m_marginRight + sibling->m_scaleX * sibling->m_width;
        }
    } else {
        available -= m_x;
    }
    const float limit = screen * 10.0f;
    if (available < 1.0f)
        available = limit;
    if (m_maxWidth > 0.0f)
        available = std::min(available, m_maxWidth);
    m_textLayout->setWidth(toUInt32(std::min(limit, available)));
    float width = naturalWidth(*m_textLayout);
    const bool outside = m_horizontalAlignment == AlignAfter || m_horizontalAlignment == AlignBefore;
    if (width > available && (!outside || isAnimationPositioned()))
        width = available;
    writeLayout(m_width, width);
    m_textLayout->setWidth(toUInt32(width));
}

void UIElement::fitHeightToText() {
    if (m_heightMode != SizeText || !m_textLayout)
        return;
    const float textHeight = m_textLayout->text().isEmpty() ? 0.0f : blockHeight(*m_textLayout);
    const float height = std::max(textHeight, m_minHeight);
    writeLayout(m_height, height);
    m_textLayout->setHeight(toUInt32(height));
}

bool UIElement::resetAutoSize() {
    if (m_widthMode == SizeAuto)
        writeLayout(m_width, 0.0f);
    const bool autoText =
        m_heightMode == SizeAuto && m_children.empty() && m_textLayout && !m_textLayout->text().isEmpty();
    if (m_heightMode == SizeText || autoText) {
        const float textHeight =
            m_textLayout && !m_textLayout->text().isEmpty() ? blockHeight(*m_textLayout) : 0.0f;
        const float height = std::max(textHeight, m_minHeight);
        writeLayout(m_height, height);
        if (m_textLayout)
            m_textLayout->setHeight(toUInt32(height));
    } else if (m_heightMode == SizeAuto) {
        writeLayout(m_height, 0.0f);
    }
    return autoText;
}

void UIElement::fitToChildren() {
    const bool autoWidth = m_widthMode == SizeAuto;
    const bool autoHeight = m_heightMode == SizeAuto;
    if (autoHeight) {
        for (UIElement* child : m_children) {
            if (!child->m_visible)
                continue;
            const float bottom = child->m_scaleY * child->m_height + child->m_y + child->m_marginBottom;
            if (bottom > m_height)
                writeLayout(m_height, bottom);
        }
    }
    if (autoWidth) {
        for (UIElement* child : m_children) {
            if (!child->m_visible)
                continue;
            const float right = child->m_scaleX * child->m_width + child->m_x + child->m_marginRight;
            if (right > m_width)
                writeLayout(m_width, right);
        }
    }
    if (!autoWidth && !autoHeight)
        return;
    placeInParent();
    for (UIElement* child : m_children) {
        if (!child->m_visible)
            continue;
        if ((autoWidth && child->m_widthMode == SizeFill) || (autoHeight && child->m_heightMode == SizeFill))
            child->doLayout();
        else
            child->placeInParent();
    }
}

} // namespace F2
