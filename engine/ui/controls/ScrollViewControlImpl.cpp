// The scroll view's side of a scroll bar binding: attaching bars, the control object of one axis, and the
// step and page arithmetic with its smooth-scroll durations.
#include "engine/ui/controls/IScrollBar.h"
#include "engine/ui/controls/IScrollBarControl.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;

// Halves away from zero.
float roundHalfAway(float v) {
    return std::round(v);
}

} // namespace

void UIScrollView::attachScrollBar(IScrollBar* bar) {
    if (!bar)
        return;
    const bool vertical = bar->isVertical();
    auto& control = vertical ? m_verticalControl : m_horizontalControl;
    auto& barControl = vertical ? m_verticalBar : m_horizontalBar;
    if (control)
        control->detach();
    control = std::make_shared<ScrollViewControlImpl>(this, vertical);
    bar->bindScrollView(control, barControl);
    if (barControl)
        barControl->setScrollable((m_flags & (vertical ? 0x01u : 0x02u)) != 0);
}

bool UIScrollView::isVerticalBarTrackUnderPointer() const {
    return m_verticalBar && m_verticalBar->isTrackUnderPointer();
}

UIScrollView::ScrollViewControlImpl::ScrollViewControlImpl(UIScrollView* view, bool vertical)
    : m_view(view)
    , m_vertical(vertical) {
    const auto a = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
    m_key = ((a ^ (a >> 15)) >> 1) + 1000;
}

UIScrollView::ScrollViewControlImpl::~ScrollViewControlImpl() {
    detach();
}

void UIScrollView::ScrollViewControlImpl::detach() {
    if (!m_view)
        return;
    if (UIDraggable* content = m_view->scrollable()) {
        content->onDragStart.remove(key());
        content->onRelease.remove(key());
        content->onStop.remove(key());
    }
    m_view = nullptr;
}

UIDraggable* UIScrollView::ScrollViewControlImpl::content() const {
    return m_view ? m_view->scrollable() : nullptr;
}

float UIScrollView::ScrollViewControlImpl::duration(float distance) const {
    if (!m_view || !m_view->smoothScrolling() || m_view->scrollSpeed() <= 0.0f)
        return 0.0f;
    return std::min(std::fabs(distance) / m_view->scrollSpeed(), 1.0f) * 1000.0f;
}

void UIScrollView::ScrollViewControlImpl::beginDrag() {
    if (UIDraggable* c = content())
        c->hold();
}

bool UIScrollView::ScrollViewControlImpl::setRelativePosition(float fraction) {
    UIDraggable* c = content();
    if (!c || !c->physics().held())
        return false;
    vec2f target = c->offset();
    const auto& b = c->bounds();
    const float range = m_vertical ? b.maxY - b.minY : b.maxX - b.minX;
    (m_vertical ? target.y : target.x) = range * fraction;
    c->setOffset(target);
    return true;
}

void UIScrollView::ScrollViewControlImpl::endDrag() {
    if (UIDraggable* c = content(); c && c->physics().held())
        c->unhold();
}

void UIScrollView::ScrollViewControlImpl::scrollSteps(int steps) {
    UIDraggable* c = content();
    if (!c || !m_view->viewArea())
        return;
    const vec2f s = along(static_cast<float>(steps));
    const vec2f cell = m_view->cellSize();
    const vec2f o = c->offset();
    vec2f delta;
    for (int i = 0; i < 2; ++i)
        delta[i] = cell[i] * roundHalfAway(s[i] + (cell[i] < kTiny ? 0.0f : o[i] / cell[i])) - o[i];
    c->scrollBy(delta, duration(axis(delta)));
}

void UIScrollView::ScrollViewControlImpl::scrollToStep(int index) {
    UIDraggable* c = content();
    if (!c || !m_view->viewArea())
        return;
    const vec2f cell = m_view->cellSize();
    const float at = static_cast<float>(index) * axis(cell);
    c->scrollTo(along(at), duration(at - axis(c->offset())));
}

void UIScrollView::ScrollViewControlImpl::scrollPages(int pages) {
    UIDraggable* c = content();
    if (!c || !m_view->viewArea())
        return;
    const vec2f s = along(static_cast<float>(pages));
    const vec2f v = m_view->viewAreaSize();
    vec2f delta = s * v;
    if (m_view->gridSize()) {
        const vec2f cell = m_view->cellSize();
        const vec2f o = c->offset();
        for (int i = 0; i < 2; ++i)
            delta[i] =
                cell[i] * roundHalfAway(cell[i] < kTiny ? 0.0f : (s[i] * v[i] + o[i]) / cell[i]) - o[i];
    }
    c->scrollBy(delta, duration(axis(delta)));
}

void UIScrollView::ScrollViewControlImpl::scrollToPage(int page) {
    UIDraggable* c = content();
    if (!c || !m_view->viewArea())
        return;
    const vec2f s = along(static_cast<float>(page));
    const vec2f v = m_view->viewAreaSize();
    vec2f target = s * v;
    if (m_view->gridSize()) {
        const vec2f cell = m_view->cellSize();
        for (int i = 0; i < 2; ++i)
            target[i] = cell[i] < kTiny ? 0.0f : cell[i] * roundHalfAway(s[i] * v[i] / cell[i]);
    }
    c->scrollTo(target, duration(axis(target) - axis(c->offset())));
}

float UIScrollView::ScrollViewControlImpl::contentSize() const {
    return m_view ? axis(m_view->scrollableSize()) : 0.0f;
}

float UIScrollView::ScrollViewControlImpl::scrollPosition() const {
    return m_view ? axis(m_view->scrollPosition()) : 0.0f;
}

float UIScrollView::ScrollViewControlImpl::viewSize() const {
    return m_view ? axis(m_view->viewAreaSize()) : 0.0f;
}

int UIScrollView::ScrollViewControlImpl::stepCount() const {
    if (!m_view || !m_view->gridSize())
        return 1;
    return static_cast<int>(m_vertical ? m_view->gridSize()->second : m_view->gridSize()->first);
}

int UIScrollView::ScrollViewControlImpl::pageCount() const {
    if (!m_view)
        return 1;
    if (!m_view->scrollable() || !m_view->viewArea())
        return 0;
    const float view = viewSize();
    if (view < kTiny)
        return 1;
    return static_cast<int>(contentSize() / view);
}

void UIScrollView::ScrollViewControlImpl::onScrollStart(Callback callback) {
    if (UIDraggable* c = content())
        c->onDragStart.assign(key(), [vertical = m_vertical, callback = std::move(callback)](UIDraggable* d) {
            if (vertical ? d->canMoveY() : d->canMoveX())
                callback();
            return true;
        });
}

void UIScrollView::ScrollViewControlImpl::onRelease(Callback callback) {
    if (UIDraggable* c = content())
        c->onRelease.assign(key(), [callback = std::move(callback)](UIDraggable*) {
            callback();
            return true;
        });
}

void UIScrollView::ScrollViewControlImpl::onScrollStop(Callback callback) {
    if (UIDraggable* c = content())
        c->onStop.assign(key(), [callback = std::move(callback)](UIDraggable*) {
            callback();
            return true;
        });
}

void UIScrollView::ScrollViewControlImpl::onHover(Callback callback) {
    if (UIDraggable* c = content())
        c->events().pointerEnter.assign(key(), [callback = std::move(callback)](UIElement*) {
            callback();
            return true;
        });
}

void UIScrollView::ScrollViewControlImpl::onLeave(Callback callback) {
    if (UIDraggable* c = content())
        c->events().pointerLeave.assign(key(), [callback = std::move(callback)](UIElement*) {
            callback();
            return true;
        });
}

void UIScrollView::ScrollViewControlImpl::requestLayout() {
    if (m_view)
        m_view->markDirty();
}

} // namespace F2
