// The per-frame update of an element tree: handlers, animations and transitions, kinetic scrolling, the
// auto-scroll of a text selection drag, and the wheel.
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/ui/animation/AnimationGroups.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

std::int64_t nowMs() {
    return UIEnvironment::current().elapsedMs();
}

bool isPressedElement(const UIElement* element) {
    const auto& list = MVTouchState::instance()->m_pressedElements;
    return std::find(list.begin(), list.end(), element) != list.end();
}

} // namespace

bool UIElement::isAnyButtonDown() {
    const InputState& input = InputState::instance();
    return input.isButtonDown(0) || input.isButtonDown(2) || input.isButtonDown(1);
}

// The trees whose last update found something that goes on changing by itself.
std::unordered_set<const UIElement*>& UIElement::liveTrees() {
    static std::unordered_set<const UIElement*> trees;
    return trees;
}

bool UIElement::anyTreeLive() {
    return !liveTrees().empty();
}

void UIElement::markLive() {
    s_updateLive = true;
    invalidateDrawing();
}

// An update inside another (a widget updating a tree it holds) counts with the outer one.
void UIElement::updateTree(UIElement* element) {
    if (s_updateDepth > 0) {
        updateSubtree(element);
        return;
    }
    s_updateLive = false;
    ++s_updateDepth;
    updateSubtree(element);
    --s_updateDepth;
    if (!element)
        return;
    if (s_updateLive)
        liveTrees().insert(element);
    else
        liveTrees().erase(element);
}

// Elements end by deleteLater, which keeps them valid memory until the next frame: a handler that removes an
// element leaves it dead, and the walk stops at dead elements.
void UIElement::updateSubtree(UIElement* element) {
    if (!element || element->m_dead || !element->m_visible)
        return;
    if (element->m_events && !element->m_events->frame.empty()) {
        element->m_events->frame.invoke();
        // The handlers may change anything in any frame.
        markLive();
    }
    element->advanceAnimations();
    element->kineticScroll();

    TextSelectionManager& selection = TextSelectionManager::instance();
    if (selection.isActive() && element->scrolls() && isAnyButtonDown() &&
        selection.isAutoScrollTarget(element)) {
        const auto [px, py] = InputState::instance().pointerPosition();
        const renderer::canvas::RectF rect = element->getGlobalRect(false);
        if (element->m_scrollHorizontal) {
            if (px < rect.left)
                element->m_autoScrollVelocityX = -element->m_autoScrollSpeedX;
            else if (px > rect.right)
                element->m_autoScrollVelocityX = element->m_autoScrollSpeedX;
        }
        if (element->m_scrollVertical) {
            if (py < rect.top)
                element->m_autoScrollVelocityY = -element->m_autoScrollSpeedY;
            else if (py > rect.bottom)
                element->m_autoScrollVelocityY = element->m_autoScrollSpeedY;
        }
        const float t = static_cast<float>(static_cast<double>(UIEnvironment::current().frameDurationNs()) /
                                           1'000'000.0 / 1000.0);
        element->scrollBy(t * element->m_autoScrollVelocityX, t * element->m_autoScrollVelocityY);
    }
    element->onUpdate();
    if (element->m_dead)
        return;
    // A child added or removed behind the current position is neither updated twice nor skipped.
    for (std::size_t updated = 0; updated < element->m_children.size(); ++updated) {
        updateSubtree(element->m_children[updated]);
        if (element->m_dead)
            return;
    }
}

void UIElement::advanceAnimations() {
    if (m_animationGroup) {
        // A running group may drive anything, not only the animated properties.
        markLive();
        const std::shared_ptr<IAnimationGroup> keep = m_animationGroup;
        const bool finished = keep->update();
        if (finished) {
            if (m_animationGroup == keep)
                m_animationGroup.reset();
            m_animationDrivesPosition = 0;
            m_animating = false;
        } else {
            m_animating = m_animationGroup != nullptr;
        }
    } else if (m_animating || m_animationDrivesPosition != 0) {
        m_animating = false;
        m_animationDrivesPosition = 0;
        invalidateDrawing();
    }
    for (AnimatedFloat* property : {&m_x, &m_y, &m_width, &m_height, &m_opacity, &m_alpha, &m_red, &m_green,
                                    &m_blue, &m_fontScale, &m_marginLeft, &m_marginRight, &m_marginTop,
                                    &m_marginBottom, &m_scaleX, &m_scaleY, &m_pivotX, &m_pivotY, &m_angle}) {
        // A running transition, in its delay too, changes the next frames.
        if (property->isTransitionRunning())
            markLive();
        property->advance();
    }
}

void UIElement::kineticScroll() {
    if (!m_scrollBars || !(getHeight() < m_contentHeight))
        return;
    MVTouchState* touch = MVTouchState::instance();
    if (isAnyButtonDown() || touch->m_touchScrolling || touch->m_scrollElement != this)
        return;
    touch->m_scrollVelocityY *= touch->m_scrollDecay;
    touch->m_scrollVelocityX *= touch->m_scrollDecay;
    const std::int64_t now = nowMs();
    if (now - touch->m_lastScrollTime < 1000) {
        const float oldX = m_scrollOffsetX, oldY = m_scrollOffsetY;
        if (m_scrollVertical)
            m_scrollOffsetY = std::max(std::min(m_scrollOffsetY + touch->m_scrollVelocityY, 0.0f),
                                       -(m_contentHeight - m_height));
        if (m_scrollHorizontal)
            m_scrollOffsetX = std::max(std::min(m_scrollOffsetX + touch->m_scrollVelocityX, 0.0f),
                                       -(m_contentWidth - m_width));
        m_scrollOffsetX = std::round(m_scrollOffsetX);
        m_scrollOffsetY = std::round(m_scrollOffsetY);
        if (oldX != m_scrollOffsetX || oldY != m_scrollOffsetY)
            markLive();
        syncScrollBars();
    } else {
        touch->m_scrollVelocityY = 0.0f;
    }
    touch->m_lastScrollTime = now;
}

void UIElement::scrollBy(float dx, float dy) {
    if (!scrolls())
        return;
    MVTouchState* touch = MVTouchState::instance();
    touch->m_lastScrollTime = nowMs();
    const auto [cx, cy] = centringOffsets();
    const float oldX = m_scrollOffsetX, oldY = m_scrollOffsetY;
    const bool buttonDown = isAnyButtonDown();
    if (m_scrollHorizontal && m_contentWidth > getWidth()) {
        m_scrollOffsetX -= dx;
        touch->m_scrollVelocityX = buttonDown ? 0.0f : -dx * touch->m_scrollSpeed;
        touch->m_scrollElement = this;
        m_scrollOffsetX = std::max(std::min(m_scrollOffsetX, cx), -(m_contentWidth - m_width) - cx);
    }
    if (m_scrollVertical && m_contentHeight > getHeight()) {
        m_scrollOffsetY -= dy;
        touch->m_scrollVelocityY = buttonDown ? 0.0f : -dy * touch->m_scrollSpeed;
        touch->m_scrollElement = this;
        m_scrollOffsetY = std::max(std::min(m_scrollOffsetY, cy), -(m_contentHeight - m_height) - cy);
    }
    const bool changed = oldX != m_scrollOffsetX || oldY != m_scrollOffsetY;
    if (changed)
        invalidateDrawing();
    if (changed && buttonDown)
        touch->m_touches[0].moved = true;
    if (isPressedElement(this) &&
        (std::fabs(oldX - m_scrollOffsetX) >= 1.0f || std::fabs(oldY - m_scrollOffsetY) >= 1.0f))
        setSuppressClick(true);
    syncScrollBars();
}

bool UIElement::handleWheel(renderer::canvas::PointF point) {
    if (m_dead)
        return false;
    MVTouchState* touch = MVTouchState::instance();
    const float delta = touch->m_wheelDelta;
    const ElementRef self = ref();
    onWheel(point, delta);
    if (!self.get())
        return false;
    bool result = false;
    if (m_events && !m_events->wheel.empty())
        result = m_events->wheel.invoke(this, point.x, point.y);
    if (!self.get() || !m_scrollVertical)
        return result;
    if (m_layoutDirty)
        updateLayout();
    if (m_contentHeight > m_height) {
        invalidateDrawing();
        m_scrollOffsetY += delta * 5.0f;
        touch->m_scrollVelocityY = delta * 5.0f * touch->m_scrollSpeed;
        touch->m_scrollElement = this;
        m_scrollOffsetY = std::max(std::min(m_scrollOffsetY, 0.0f), -(m_contentHeight - m_height));
        result = true;
    }
    syncScrollBars();
    return result;
}

void UIElement::updateAutoScroll(renderer::canvas::PointF pointer) {
    TextSelectionManager& selection = TextSelectionManager::instance();
    if (!(selection.isActive() && selection.isAutoScrollTarget(this) &&
          InputState::instance().isButtonDown(0))) {
        m_autoScrollVelocityX = 0.0f;
        m_autoScrollVelocityY = 0.0f;
        return;
    }
    const auto [selectionWidth, selectionHeight] = selection.selectionSize();
    const float e = m_autoScrollEdge;
    auto ramp = [e](float g, float start, float end, float size, float speed) {
        if (e > size)
            return 0.0f;
        if (e == 0.0f)
            return 0.0f;
        if (start <= g && g <= start + e)
            return -speed * (1.0f - (g - start) / e);
        if (end - e <= g && g <= end)
            return speed * (g - (end - e)) / e;
        return 0.0f;
    };
    if (m_scrollHorizontal) {
        const float left = m_x - m_marginLeft;
        m_autoScrollVelocityX = ramp(pointer.x, left, left + m_width, selectionWidth, m_autoScrollSpeedX);
    }
    if (m_scrollVertical) {
        const float top = m_y - m_marginTop;
        m_autoScrollVelocityY = ramp(pointer.y, top, top + m_height, selectionHeight, m_autoScrollSpeedY);
    }
}

void UIElement::resetScroll() {
    invalidateDrawing();
    m_scrollOffsetX = 0.0f;
    m_scrollOffsetY = 0.0f;
    if (m_scrollAlign == AlignCenter && !m_children.empty()) {
        const auto [cx, cy] = centringOffsets();
        if (m_scrollHorizontal)
            m_scrollOffsetX = cx;
        if (m_scrollVertical)
            m_scrollOffsetY = cy;
    }
    syncScrollBars();
}

void UIElement::notifyDeactivated(UIElement* element) {
    if (!element)
        return;
    element->onDeactivated();
    if (element->m_events && !element->m_events->deactivated.empty())
        element->m_events->deactivated.invoke(element);
    for (UIElement* child : std::vector<UIElement*>(element->m_children)) {
        if (child->m_visible)
            notifyDeactivated(child);
    }
}

void UIElement::notifyActivated(UIElement* element) {
    if (!element)
        return;
    element->onActivated();
    if (element->m_events && !element->m_events->activated.empty())
        element->m_events->activated.invoke(element);
    for (UIElement* child : std::vector<UIElement*>(element->m_children)) {
        if (child->m_visible)
            notifyActivated(child);
    }
}

} // namespace F2
