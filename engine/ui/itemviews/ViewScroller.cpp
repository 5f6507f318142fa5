#include "engine/ui/itemviews/ViewScroller.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/itemviews/DestroyTree.h"
#include "engine/ui/itemviews/ViewBase.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;
constexpr float kDefaultThickness = 7.0f;

} // namespace

ViewScroller::ViewScroller(ViewBase* view)
    : m_view(view) {
    rebuildBars();
}

ViewScroller::~ViewScroller() {
    destroyTree(m_verticalBar);
    destroyTree(m_horizontalBar);
}

void ViewScroller::rebuildBars() {
    destroyTree(m_verticalBar);
    destroyTree(m_horizontalBar);
    m_heldBar = nullptr;
    m_verticalBar = new UIScrollBar(UIScrollBar::Vertical);
    m_horizontalBar = new UIScrollBar(UIScrollBar::Horizontal);
    // The bars' track and thumb come from their templates; the builder, made here if need be, builds them.
    UIBuilder::instance();
    for (UIScrollBar* bar : {m_verticalBar, m_horizontalBar}) {
        bar->buildParts();
        // The scroller sizes the bars itself, whatever the template's root asks.
        bar->setWidthMode(SizeFixed);
        bar->setHeightMode(SizeFixed);
    }
    m_verticalBar->setMaxWidth(kDefaultThickness);
    m_verticalBar->setWidth(kDefaultThickness);
    m_horizontalBar->setMaxHeight(kDefaultThickness);
    m_horizontalBar->setHeight(kDefaultThickness);
    for (UIScrollBar* bar : {m_verticalBar, m_horizontalBar}) {
        bar->setHorizontalAlignment(AlignFixed);
        bar->setVerticalAlignment(AlignFixed);
        bar->setScrolledElement(m_view);
    }
    restyleBars();
}

void ViewScroller::setMode(int mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == Vertical || mode == None)
        m_horizontalBar->hideNow();
    if (mode == Horizontal || mode == None)
        m_verticalBar->hideNow();
    if (mode == Vertical || mode == Both)
        m_verticalBar->fadeIn();
    if (mode == Horizontal || mode == Both)
        m_horizontalBar->fadeIn();
}

void ViewScroller::setBarThickness(float thickness) {
    if (m_mode == Vertical || m_mode == Both) {
        m_verticalBar->setMaxWidth(thickness);
        m_verticalBar->setWidth(thickness);
    }
    if (m_mode == Horizontal || m_mode == Both) {
        m_horizontalBar->setMaxHeight(thickness);
        m_horizontalBar->setHeight(thickness);
    }
}

float ViewScroller::barThickness() const {
    if (m_mode == Vertical || m_mode == Both)
        return m_verticalBar->maxWidth();
    if (m_mode == Horizontal)
        return m_horizontalBar->maxHeight();
    return 0.0f;
}

void ViewScroller::addWheel(float step, float factor) {
    const float v = std::min(step, m_maxStep) * factor;
    if (m_mode == Vertical || m_mode == Both)
        velocity.y = v;
    else if (m_mode == Horizontal)
        velocity.x = v;
}

void ViewScroller::stopAxis(int axis) {
    if (axis == 0)
        velocity.x = 0.0f;
    else if (axis == 1)
        velocity.y = 0.0f;
}

bool ViewScroller::isMoving() const {
    return std::fabs(velocity.x) > kTiny || std::fabs(velocity.y) > kTiny;
}

void ViewScroller::updateBar(UIScrollBar* bar, int axis) {
    const bool vertical = axis == 1;
    const float viewWidth = m_view->width();
    const float viewHeight = m_view->height();
    const float start = vertical ? m_view->contentInsets().y : 0.0f;
    const float shown = (vertical ? viewHeight : viewWidth) - start;
    float length = shown;
    if (m_mode == Both)
        length -= vertical ? m_horizontalBar->height() : m_verticalBar->width();
    if (vertical) {
        bar->UIElement::setPosition(viewWidth - bar->width(), start);
        bar->setHeight(std::max(0.0f, length));
    } else {
        bar->UIElement::setPosition(0.0f, viewHeight - bar->height());
        bar->setWidth(std::max(0.0f, length));
    }
    if (shown > 0.0f) {
        const float content = m_view->contentSize()[axis];
        const ViewRect visible = m_view->visibleRect();
        const float scrollable = std::max(0.0f, content - shown);
        const float fraction =
            scrollable > 0.0f && !visible.isEmpty() ? visible.minAlong(axis) / scrollable : 0.0f;
        bar->setRange(shown, content);
        bar->setFraction(fraction);
    }
    UIElement::updateTree(bar);
}

void ViewScroller::update() {
    if (m_mode == Vertical || m_mode == Both)
        updateBar(m_verticalBar, 1);
    if (m_mode == Horizontal || m_mode == Both)
        updateBar(m_horizontalBar, 0);
    for (float* v : {&velocity.x, &velocity.y}) {
        if (*v > -1.0f && *v < 1.0f) {
            *v = 0.0f;
            continue;
        }
        const float next = *v - *v * 0.5f * m_decrease;
        if ((next < 0.0f) != (*v < 0.0f))
            *v = 0.0f;
        else
            *v = next;
    }
}

void ViewScroller::draw(renderer::Canvas& canvas) {
    if (!barsVisible)
        return;
    const vec2f content = m_view->contentSize();
    if ((m_mode == Vertical || m_mode == Both) && content.y > m_view->height())
        m_verticalBar->render(canvas);
    if ((m_mode == Horizontal || m_mode == Both) && content.x > m_view->width())
        m_horizontalBar->render(canvas);
}

bool ViewScroller::eligible(const UIScrollBar* bar) const {
    const vec2f content = m_view->contentSize();
    if (bar == m_verticalBar)
        return (m_mode == Vertical || m_mode == Both) && content.y > m_view->height();
    return (m_mode == Horizontal || m_mode == Both) && content.x > m_view->width();
}

bool ViewScroller::contains(UIScrollBar* bar, vec2f point) {
    return bar->x() <= point.x && point.x <= bar->x() + bar->width() && bar->y() <= point.y &&
           point.y <= bar->y() + bar->height();
}

void ViewScroller::scrollFromBar(UIScrollBar* bar, vec2f point) {
    const bool vertical = bar == m_verticalBar;
    const UIElement* thumb = bar->thumb();
    const float thumbLength = thumb ? (vertical ? thumb->height() : thumb->width()) : 0.0f;
    const float travel = (vertical ? bar->height() : bar->width()) - thumbLength;
    const float along = vertical ? point.y - bar->y() : point.x - bar->x();
    const float fraction =
        travel > 0.0f ? std::clamp((along - thumbLength / 2.0f) / travel, 0.0f, 1.0f) : 0.0f;
    if (vertical)
        m_view->scrollToFractionY(fraction);
    else
        m_view->scrollToFractionX(fraction);
}

bool ViewScroller::dispatchMouse(vec2f point, int kind) {
    UIScrollBar* bars[2] = {m_verticalBar, m_horizontalBar};
    switch (kind) {
    case Press:
    case Release:
        for (UIScrollBar* bar : bars) {
            if (!eligible(bar) || !contains(bar, point))
                continue;
            if (kind == Press) {
                m_heldBar = bar;
                scrollFromBar(bar, point);
            } else {
                m_heldBar = nullptr;
            }
            return true;
        }
        m_heldBar = nullptr;
        return false;
    case Drag:
        if (m_heldBar) {
            scrollFromBar(m_heldBar, point);
            return true;
        }
        [[fallthrough]];
    case Hover:
        for (UIScrollBar* bar : bars) {
            if (!eligible(bar))
                continue;
            if (contains(bar, point))
                return true;
            bar->fadeIn();
        }
        return false;
    default:
        return false;
    }
}

void ViewScroller::fadeBars() {
    m_verticalBar->fadeOut(true);
    m_horizontalBar->fadeOut(true);
}

void ViewScroller::restyleBars() {
    ThemeManager* themes = ThemeManager::instance();
    for (UIScrollBar* bar : {m_verticalBar, m_horizontalBar}) {
        themes->applyStyle(bar);
        // The theme colours the thumb and hides the track until the pointer is over the bar.
        if (themes->currentTheme)
            ThemeManager::styleScrollBar(bar);
        bar->requestLayout(false, true);
    }
}

} // namespace F2
