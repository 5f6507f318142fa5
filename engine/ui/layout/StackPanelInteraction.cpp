// The stack panel's pointer interaction: separator resizing, panel dragging and dropping, and the helpers
// over a nested tree of panels.

#include "engine/base/Logger.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/StackPanel.h"
#include "engine/ui/layout/StretchFactorAnimation.h"
#include "engine/ui/layout/ThemeColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace F2 {

namespace {

constexpr float kSeparatorTolerance = 1.1920929e-7f;
constexpr float kJustBelowOne = 0.99999988f;

using RectF = renderer::canvas::RectF;

enum CursorKind : int {
    CursorArrow = 0,
    CursorDrag = 1,
    CursorResizeWE = 4,
    CursorResizeNS = 5,
    CursorNoDrop = 8
};

std::pair<float, float> topLeft(UIElement* element) {
    const RectF r = element->getGlobalRect(false);
    return {r.left, r.top};
}

RectF moved(RectF r, float dx, float dy) {
    if (r.isEmpty())
        return r;
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

// --- Helpers over a nested tree
// --------------------------------------------------------------------------------------

UIElement* StackPanel::rootPanel(UIElement* element) {
    if (!element)
        return nullptr;
    UIElement* reached = element;
    while (isStackPanel(reached->parent())) {
        if (reached->scaleX() != element->scaleX() || reached->scaleY() != element->scaleY())
            getLogger().error("Different stack panels scale");
        reached = reached->parent();
    }
    return reached;
}

void StackPanel::finishTreeAnimations(StackPanel* panel, UIElement* element) {
    if (!element)
        element = rootPanel(panel);
    if (!element)
        return;
    if (element->hasAnimationGroup())
        element->finishAnimations();
    if (element->dead())
        return;
    for (UIElement* child : element->children()) {
        if (!isStackPanel(child))
            return;
        finishTreeAnimations(panel, child);
    }
}

bool StackPanel::isAnimatingTree(StackPanel* panel, UIElement* element) {
    if (!element) {
        UIElement* root = rootPanel(panel);
        auto* handler = dynamic_cast<MouseEventsElementHandler*>(root);
        if (UIElement* source = handler ? handler->eventSource(true) : nullptr) {
            for (UIElement* child : source->children()) {
                if (child->hasAnimationGroup())
                    return true;
            }
        }
        element = root;
        if (!element)
            return false;
    }
    if (element->dead())
        return false;
    if (element->hasAnimationGroup())
        return true;
    for (UIElement* child : element->children()) {
        if (!isStackPanel(child))
            return false;
        if (isAnimatingTree(panel, child))
            return true;
    }
    return false;
}

bool StackPanel::isInteractingTree(StackPanel* panel, UIElement* element) {
    if (!element)
        element = rootPanel(panel);
    if (!element || element->dead() || !isStackPanel(element))
        return false;
    auto* current = static_cast<StackPanel*>(element);
    if (current->m_activeSeparator != -1 || current->m_draggedPanel)
        return true;
    for (UIElement* child : element->children()) {
        if (!isStackPanel(child))
            return false;
        if (isInteractingTree(panel, child))
            return true;
    }
    return false;
}

void StackPanel::cancelInteractions(StackPanel* panel, UIElement* element) {
    if (!element)
        element = rootPanel(panel);
    if (!element || element->dead() || !isStackPanel(element))
        return;
    auto* current = static_cast<StackPanel*>(element);
    if (current->m_activeSeparator != -1 || current->m_draggedPanel) {
        const bool animated = current->m_animated;
        current->m_animated = false;
        const float far = std::numeric_limits<float>::max();
        current->onDragEnd(far, far);
        current->m_animated = animated;
    }
    for (UIElement* child : element->children()) {
        if (isStackPanel(child))
            cancelInteractions(panel, child);
    }
}

// --- Cursor, hover and drag start
// ------------------------------------------------------------------------------------

void StackPanel::updateCursor() {
    int kind = CursorArrow;
    if (m_activeSeparator != -1)
        kind = vertical() ? CursorResizeNS : CursorResizeWE;
    else if (m_draggedPanel)
        kind = m_dropAllowed ? CursorDrag : CursorNoDrop;
    UIEnvironment::current().setCursorId(kind);
}

bool StackPanel::onHover(float x, float y) {
    m_dropAllowed = false;
    const Margins margins = getMargins();
    const bool inside = margins.left <= x && margins.top <= y && x < getOuterWidth() && y < getOuterHeight();
    if (!inside) {
        if (m_activeSeparator != -1) {
            m_draggedPanel = nullptr;
            m_draggedIndex = -1;
            UIEnvironment::current().setCursorId(vertical() ? CursorResizeNS : CursorResizeWE);
        } else if (m_draggedPanel) {
            m_draggedPanel = nullptr;
            m_draggedIndex = -1;
            UIEnvironment::current().setCursorId(CursorArrow);
        }
        return false;
    }
    if (isAnimatingTree(this))
        return false;
    m_activeSeparator = -1;
    m_draggedPanel = nullptr;
    m_draggedIndex = -1;
    bool handled = false;

    if (m_resizable) {
        const bool axis = vertical();
        for (std::size_t k = 0; k < m_separatorRects.size(); ++k) {
            if (!m_separatorRects[k].contains(x, y))
                continue;
            StackPanel* a = panelAt(static_cast<int>(k), true);
            StackPanel* b = panelAt(static_cast<int>(k) + 1, true);
            if (a && b && !a->fixedOn(axis) && !b->fixedOn(axis)) {
                m_activeSeparator = static_cast<int>(k);
                handled = true;
                break;
            }
        }
    }
    if (m_activeSeparator == -1) {
        const std::vector<UIElement*> list = children();
        int index = -1;
        for (UIElement* child : list) {
            ++index;
            if (!isStackPanel(child) || !child->isVisible() || child->hasAnimationGroup() || list.size() == 1)
                continue;
            auto* c = static_cast<StackPanel*>(child);
            if (!c->m_draggable)
                continue;
            const auto [cx, cy] = c->getPosition();
            const float cw = c->getWidth();
            const RectF area{cx - m_dragAreaMargins[0], cy - m_dragAreaMargins[1],
                             cx + cw + m_dragAreaMargins[2], cy + m_dragAreaMargins[3]};
            if (area.contains(x, y)) {
                m_draggedPanel = c;
                m_draggedIndex = index;
                m_dropAllowed = true;
                m_dragStartPosition = {cx, cy};
                m_lastPointer = {x, y};
                handled = true;
                break;
            }
        }
    }
    updateCursor();
    return handled;
}

bool StackPanel::onDragStart(float x, float y) {
    if (m_draggedPanel && m_draggedPanel->m_beingDragged)
        return false;
    onHover(x, y);
    bool handled = false;
    if (m_activeSeparator != -1) {
        if (MouseEventsElementHandler* owner = findHandlerWithSource())
            owner->setEnabled(false);
        updateCursor();
        handled = true;
    }
    if (m_draggedPanel) {
        UIElement* source = eventSource(true);
        if (!source)
            return false;
        StackPanel* dragged = m_draggedPanel;
        if (MouseEventsElementHandler* owner = findHandlerWithSource())
            owner->setEnabled(false);
        dragged->setEnabled(false);
        m_layoutSuspended = true;
        const auto [px, py] = topLeft(dragged);
        const auto [sx, sy] = topLeft(source);
        dragged->setPosition(px - sx, py - sy);
        raise(&StackPanel::dragStarted, dragged);
        source->appendChild(dragged);
        setDrawnValue(dragged->m_beingDragged, true);
        source->requestLayout(true, false);
        updateCursor();
        handled = true;
    }
    return handled;
}

// --- Drag move
// -------------------------------------------------------------------------------------------------------

bool StackPanel::onDragMove(float x, float y) {
    if (m_activeSeparator != -1) {
        const int k = m_activeSeparator;
        StackPanel* a = panelAt(k, true);
        StackPanel* b = panelAt(k + 1, true);
        if (!a || !b)
            return false;
        const bool axis = vertical();
        const float pair = a->m_stretchFactor + b->m_stretchFactor;
        const float total = extentOf(a, axis) + extentOf(b, axis);
        if (total == 0.0f)
            return false;
        const float aPosition = axis ? a->getY() : a->getX();
        float ratio = ((axis ? y : x) - m_borderSize * 0.5f - aPosition) / total;
        const float aMax = a->maxOn(axis) == 0.0f ? total : a->maxOn(axis);
        if (a->minOn(axis) > total * ratio)
            ratio = a->minOn(axis) / total + kSeparatorTolerance;
        if (total * ratio > aMax)
            ratio = aMax / total + kSeparatorTolerance;
        const float bMax = b->maxOn(axis) == 0.0f ? total : b->maxOn(axis);
        if (b->minOn(axis) > (1.0f - ratio) * total)
            ratio = kJustBelowOne - b->minOn(axis) / total;
        if ((1.0f - ratio) * total > bMax)
            ratio = kJustBelowOne - bMax / total;
        const float newA = ratio * pair;
        if (std::fabs(a->m_stretchFactor - newA) > kSeparatorTolerance) {
            a->m_stretchFactor = newA;
            b->m_stretchFactor = pair - newA;
            requestLayout(true, false);
            raise(&StackPanel::resizing, a);
            raise(&StackPanel::resizing, b);
        }
        updateCursor();
        return true;
    }
    if (!m_draggedPanel || !m_draggedPanel->m_beingDragged)
        return false;

    StackPanel* dragged = m_draggedPanel;
    m_dropAllowed = false;
    UIElement* source = eventSource(true);
    if (!source)
        return false;
    DropTarget drop = findDropTarget(x, y);
    if (StackPanel* t = asStackPanel(drop.target)) {
        if (!t->canAccept(dragged))
            drop.target = nullptr;
        const auto [fixedWidth, fixedHeight] = dragged->fixedSize();
        if (!t->vertical() && fixedWidth > 0.0f && drop.rect.width() > dragged->maxOn(false)) {
            if (drop.after)
                drop.rect.left = drop.rect.right - dragged->maxOn(false);
            else
                drop.rect.right = drop.rect.left + dragged->maxOn(false);
        } else if (t->vertical() && fixedHeight > 0.0f && drop.rect.height() > dragged->maxOn(true)) {
            if (drop.after)
                drop.rect.top = drop.rect.bottom - dragged->maxOn(true);
            else
                drop.rect.bottom = drop.rect.top + dragged->maxOn(true);
        }
    }
    if (drop.target)
        m_dropAllowed = true;
    if (!drop.target || (drop.target == this && drop.index == m_draggedIndex)) {
        const auto [w, h] = dragged->getSize();
        drop.rect = {m_dragStartPosition.first, m_dragStartPosition.second, m_dragStartPosition.first + w,
                     m_dragStartPosition.second + h};
        if (x >= drop.rect.left && y >= drop.rect.top && x < drop.rect.right && y < drop.rect.bottom)
            m_dropAllowed = true;
    }
    const auto [ox, oy] = topLeft(this);
    const auto [sx, sy] = topLeft(source);
    drop.rect = moved(drop.rect, ox - sx, oy - sy);
    if (drop.rect != m_highlightRect) {
        clearDropHighlights();
        showDropHighlight(drop.rect);
        m_highlightRect = drop.rect;
    }
    dragged->setX(dragged->x() + (x - m_lastPointer.first));
    dragged->setY(dragged->y() + (y - m_lastPointer.second));
    m_lastPointer = {x, y};
    source->requestLayout(true, false);
    updateCursor();
    return true;
}

// --- Drop
// -----------------------------------------------------------------------------------------------------------

bool StackPanel::onDragEnd(float x, float y) {
    clearDropHighlights();
    bool handled = false;
    if (m_activeSeparator != -1) {
        handled = true;
        if (StackPanel* a = panelAt(m_activeSeparator, true))
            raise(&StackPanel::resized, a);
        if (StackPanel* b = panelAt(m_activeSeparator + 1, true))
            raise(&StackPanel::resized, b);
    } else if (m_draggedPanel) {
        handled = true;
    }
    if (StackPanel* c = m_draggedPanel) {
        UIElement* source = eventSource(true);
        if (m_animated && source)
            source->setEnabled(false);
        const DropTarget drop = findDropTarget(x, y);
        m_highlightRect = drop.rect;
        StackPanel* t = asStackPanel(drop.target);
        setDrawnValue(c->m_beingDragged, false);
        m_layoutSuspended = false;
        if ((t && !t->canAccept(c)) || !drop.target) {
            returnToOrigin(c, m_draggedIndex);
            c->setEnabled(true);
        } else {
            c->removeFromParent();
            if (!t) {
                returnToOrigin(c, m_draggedIndex);
                c->setEnabled(true);
            } else {
                insertPanel(c, m_draggedIndex, true);
                if (!c->movedToPanel.empty())
                    c->movedToPanel.emit(c, t);
                else if (StackPanel* root = asStackPanel(rootPanel(c)))
                    root->movedToPanel.emit(c, t);
                dropPanel(m_draggedIndex, t, drop.index);
                if (UIElement* root = rootPanel(t))
                    root->requestLayout(true, false);
                c->setEnabled(true);
            }
        }
    }
    if (MouseEventsElementHandler* owner = findHandlerWithSource())
        owner->setEnabled(true);
    m_activeSeparator = -1;
    m_draggedPanel = nullptr;
    m_draggedIndex = -1;
    m_highlightRect = RectF{};
    updateCursor();
    return handled;
}

StackPanel::DropTarget StackPanel::findDropTarget(float x, float y) {
    DropTarget result;
    UIElement* root = rootPanel(this);
    const auto [ox, oy] = topLeft(this);
    const float px = x + ox;
    const float py = y + oy;
    StackPanel* hit = hitTestDropPanel(root, px, py);
    if (!hit)
        return result;
    result.rect = moved(hit->getGlobalRect(false), -ox, -oy);
    if (hit->childCount() == 0 && hit->m_splittableMode != SplitNone) {
        result.target = hit;
        return result;
    }
    StackPanel* p = asStackPanel(hit->parent());
    if (!p)
        return result;
    result.index = p->indexOfChild(hit);
    const RectF hitRect = hit->getGlobalRect(false);
    const bool axis = p->vertical();
    const float local = axis ? py - hitRect.top : px - hitRect.left;
    const float half = extentOf(hit, axis) * 0.5f;
    if (local > half) {
        result.after = true;
        ++result.index;
        (axis ? result.rect.top : result.rect.left) += half;
    } else {
        (axis ? result.rect.bottom : result.rect.right) -= half;
    }
    const SplittableMode mode = hit->m_splittableMode;
    if (mode == SplitBoth || (mode == SplitAfter && result.after) || (mode == SplitBefore && !result.after)) {
        result.target = p;
        return result;
    }
    result.rect = RectF{};
    result.index = -1;
    return result;
}

StackPanel* StackPanel::hitTestDropPanel(UIElement* element, float windowX, float windowY) {
    if (!element || !element->isVisible())
        return nullptr;
    const std::size_t count = element->childCount();
    const bool contentPanel = count == 1 && !isStackPanel(element->firstChild());
    const RectF rect = element->getGlobalRect(false);
    if (contentPanel || (count == 0 && isStackPanel(element)))
        return rect.contains(windowX, windowY) ? asStackPanel(element) : nullptr;
    if (isStackPanel(element) && rect.contains(windowX, windowY)) {
        auto* panel = static_cast<StackPanel*>(element);
        if (panel->dropFilter && panel->dropFilter(m_draggedPanel, windowX - rect.left, windowY - rect.top))
            return panel;
    }
    for (UIElement* child : element->children()) {
        if (!isStackPanel(child))
            continue;
        if (StackPanel* found = hitTestDropPanel(child, windowX, windowY))
            return found;
    }
    return nullptr;
}

bool StackPanel::canAccept(StackPanel* candidate) {
    if (!candidate)
        return false;
    if (dropFilter) {
        const float far = std::numeric_limits<float>::infinity();
        if (!dropFilter(candidate, far, far))
            return true;
    }
    const bool axis = vertical();
    const float across = axis ? getWidth() : getHeight();
    const float minAcross = candidate->minOn(!axis);
    const float maxAcross = candidate->maxOn(!axis);
    if (minAcross > 0.0f && minAcross > across)
        return false;
    if (maxAcross > 0.0f && across > maxAcross)
        return false;
    float needed = candidate->minOn(axis);
    for (UIElement* child : children()) {
        if (isStackPanel(child))
            needed += static_cast<StackPanel*>(child)->minOn(axis);
    }
    return needed <= (axis ? getHeight() : getWidth());
}

// --- Highlights, placeholders and the way back
// -------------------------------------------------------------------------------

void StackPanel::showDropHighlight(RectF rect) {
    UIElement* source = eventSource(true);
    if (!source)
        return;
    const auto [sx, sy] = topLeft(source);
    MouseEventsElementHandler* owner = findHandlerWithSource();
    const RectF visible = owner ? owner->getGlobalRect(true) : RectF{};
    if (!visible.isEmpty()) {
        rect = moved(rect, sx, sy).normalized().intersected(visible.normalized());
        if (rect.isEmpty())
            return;
        rect = moved(rect, -sx, -sy);
    }
    if (rect.isEmpty())
        return;
    auto* highlight = new UIElement();
    highlight->setPosition(rect.left, rect.top);
    highlight->setSize(rect.right - rect.left, rect.bottom - rect.top);
    const Color c = dragColor();
    highlight->setColor(c.r, c.g, c.b, c.a);
    highlight->setShader("coloradd");
    highlight->setBackgroundImage("black");
    source->appendChild(highlight);
    m_highlights.push_back(highlight->ref());
    if (m_animated) {
        highlight->stopAnimations();
        AlphaAnimation fadeIn(m_stretchDuration, 0.5f);
        fadeIn.from = 0.0f;
        fadeIn.syncVisibility = true;
        animate(fadeIn, highlight);
    }
}

// Only the highlights this panel made go: the event source may hold elements of its own.
void StackPanel::clearDropHighlights() {
    std::vector<ElementRef> highlights;
    highlights.swap(m_highlights);
    for (const ElementRef& ref : highlights) {
        UIElement* highlight = ref.get();
        if (!highlight || highlight->dead())
            continue;
        if (m_animated) {
            AlphaAnimation fadeOut(m_stretchDuration, 0.0f);
            fadeOut.easing = easeOutCirc;
            fadeOut.onFinish = [ref] {
                if (UIElement* element = ref.get())
                    element->deleteLater();
            };
            animate(fadeOut, highlight);
        } else {
            highlight->deleteLater();
        }
    }
}

StackPanel* StackPanel::createPlaceholder(StackPanel* panel) {
    auto* placeholder = new StackPanel();
    placeholder->m_orientation = panel->m_orientation;
    placeholder->m_stretchFactor = std::max(0.0f, panel->m_stretchFactor);
    placeholder->setMinAllowedSize(panel->m_minAllowed.first, panel->m_minAllowed.second);
    placeholder->setMaxAllowedSize(panel->m_maxAllowed.first, panel->m_maxAllowed.second);
    placeholder->setName(kPlaceholderName);
    return placeholder;
}

void StackPanel::returnToOrigin(StackPanel* panel, int index) {
    if (!panel)
        return;
    if (!m_animated) {
        insertPanel(panel, index, true);
        raise(&StackPanel::dragReturned, panel);
        requestLayout(true, true);
        return;
    }
    UIElement* source = eventSource(true);
    if (!source)
        return;
    finishTreeAnimations(this);
    finishTreeAnimations(this, source);
    // The panel floats over the tree on its way back.
    if (panel->parent() != source)
        source->appendChild(panel);
    StackPanel* placeholder = createPlaceholder(panel);
    insertPanel(placeholder, index, true);
    const auto [ox, oy] = topLeft(this);
    const auto [sx, sy] = topLeft(source);
    panel->stopAnimations();
    panel->m_savedStretch = 0.0f;
    PositionAnimation back(m_dropDuration, m_dragStartPosition.first + ox - sx,
                           m_dragStartPosition.second + oy - sy);
    back.easing = easeOutCirc;
    back.onFinish = [self = ref(), moving = panel->ref(), holder = placeholder->ref(), index] {
        onNextFrame(moving.get(), [self, moving, holder, index] {
            if (UIElement* stand = holder.get())
                stand->deleteLater();
            auto* home = static_cast<StackPanel*>(self.get());
            auto* panel = static_cast<StackPanel*>(moving.get());
            if (!home)
                return;
            home->insertPanel(panel, index, true);
            raise(&StackPanel::dragReturned, panel);
            if (UIElement* source = home->eventSource(true))
                source->setEnabled(true);
            home->requestLayout(true, false);
        });
    };
    animate(back, panel);
}

bool StackPanel::dropPanel(int draggedIndex, StackPanel* target, int targetIndex) {
    UIElement* source = eventSource(true);
    if (!target || !source)
        return false;
    StackPanel* c = panelAt(draggedIndex, false);
    if (!c)
        return false;
    int sourceIndex = draggedIndex;
    if (target != this) {
        if (!target->canAccept(c))
            return false;
        c->removeFromParent();
        c->setStretchFactor(1.0f);
    } else {
        c->removeFromParent();
        if (draggedIndex == targetIndex) {
            source->appendChild(c);
            returnToOrigin(c, draggedIndex);
            return true;
        }
        sourceIndex = draggedIndex > targetIndex ? draggedIndex + 1 : draggedIndex;
    }
    for (UIElement* child : target->children()) {
        if (isStackPanel(child))
            static_cast<StackPanel*>(child)->setStretchFactor(1.0f);
    }
    if (!m_animated) {
        target->insertPanel(c, targetIndex, true);
        raise(&StackPanel::dropped, c);
        return true;
    }
    UIElement* root = rootPanel(this);
    if (!root)
        return false;
    finishTreeAnimations(this);
    finishTreeAnimations(this, source);
    source->appendChild(c);
    StackPanel* targetHolder = createPlaceholder(c);
    target->insertPanel(targetHolder, targetIndex, true);
    root->requestLayout(true, true);
    StackPanel* sourceHolder = createPlaceholder(c);
    insertPanel(sourceHolder, sourceIndex, true);
    const auto [gx, gy] = topLeft(targetHolder);
    const auto [sx, sy] = topLeft(source);
    c->stopAnimations();
    c->m_savedStretch = 0.0f;

    PositionAnimation move(m_dropDuration, gx - sx, gy - sy);
    animate(move, c);
    const auto [tw, th] = targetHolder->getSize();
    ResizeAnimation resize(m_dropDuration, tw, th);
    resize.onUpdate = [moving = c->ref()] {
        if (UIElement* panel = moving.get())
            panel->requestLayout(true, false);
    };
    animate(resize, c);

    StretchFactorAnimation open(m_dropDuration, 0.0f, c->m_stretchFactor);
    open.easing = easeOutCirc;
    open.onUpdate = [moving = c->ref(), from = sourceHolder->ref(), to = targetHolder->ref(),
                     top = root->ref()] {
        auto* panel = static_cast<StackPanel*>(moving.get());
        auto* closing = static_cast<StackPanel*>(from.get());
        auto* opening = static_cast<StackPanel*>(to.get());
        if (panel && closing && opening)
            closing->setStretchFactor(std::max(0.0f, panel->m_stretchFactor - opening->m_stretchFactor));
        if (UIElement* r = top.get())
            r->requestLayout(true, false);
    };
    open.onFinish = [moving = c->ref(), from = sourceHolder->ref(), to = targetHolder->ref(),
                     into = target->ref(), top = root->ref(), targetIndex] {
        onNextFrame(moving.get(), [moving, from, to, into, top, targetIndex] {
            for (const ElementRef& holder : {from, to}) {
                if (UIElement* stand = holder.get())
                    stand->deleteLater();
            }
            auto* panel = static_cast<StackPanel*>(moving.get());
            panel->stopAnimations();
            panel->m_savedStretch = 0.0f;
            auto* destination = static_cast<StackPanel*>(into.get());
            if (!destination)
                return;
            destination->insertPanel(panel, targetIndex, true);
            raise(&StackPanel::dropped, panel);
            if (UIElement* destinationSource = destination->eventSource(true))
                destinationSource->setEnabled(true);
            if (UIElement* r = top.get())
                r->requestLayout(true, false);
        });
    };
    animate(open, targetHolder);
    return true;
}

} // namespace F2
