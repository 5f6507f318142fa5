// Pointer events through the element tree (hit testing, dispatch order, default handling, clicks, drags),
// keyboard focus and hover.
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Matrix4.h"
#include "engine/ui/element/DebugOverlay.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

using PointF = renderer::canvas::PointF;

ElementRef g_focused;
ElementRef g_lastClicked;
bool g_suppressClick = false;
bool g_dragStarted = false;

std::vector<ElementRef>& pressedList() {
    static std::vector<ElementRef> list;
    return list;
}

bool inList(const std::list<UIElement*>& list, const UIElement* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

void addToList(std::list<UIElement*>& list, UIElement* element) {
    if (!inList(list, element))
        list.push_back(element);
}

float screenScale() {
    return MVScreen::instance()->m_scale;
}

bool inverse(const renderer::Matrix4& a, renderer::Matrix4& out) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f)
        return false;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return true;
}

struct Vec3 {
    float x, y, z;
};

Vec3 sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Möller-Trumbore; the ray parameter is not bounded.
bool intersect(Vec3 origin, Vec3 direction, Vec3 v0, Vec3 v1, Vec3 v2, Vec3& hit) {
    const Vec3 e1 = sub(v1, v0), e2 = sub(v2, v0);
    const Vec3 p = cross(direction, e2);
    const float det = dot(e1, p);
    if (std::fabs(det) <= 1.1920929e-7f)
        return false;
    const float inv = 1.0f / det;
    const Vec3 t = sub(origin, v0);
    const float u = dot(t, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vec3 q = cross(t, e1);
    const float v = dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float s = dot(e2, q) * inv;
    hit = {origin.x + direction.x * s, origin.y + direction.y * s, origin.z + direction.z * s};
    return true;
}

} // namespace

// --- Hit testing
// -----------------------------------------------------------------------------------------------

bool UIElement::containsPoint(PointF window, bool use3D, PointF* local) {
    const float width = getWidth();
    const float height = getHeight();
    if (std::fabs(width) <= kEpsilon || std::fabs(height) <= kEpsilon || !m_transformComputed)
        return false;
    if (!use3D) {
        const PointF p = mapFromGlobal(window);
        if (local)
            *local = p;
        return p.x >= 0.0f && p.x <= width && p.y >= 0.0f && p.y <= height;
    }
    renderer::Matrix4 inverted;
    if (!inverse(renderer::Matrix4::multiply(m_projectionMatrix, m_viewMatrix), inverted))
        return false;
    // The viewport is in pixels: logical units divided by the screen scale.
    const float pixels = 1.0f / screenScale();
    const float wx = window.x * pixels;
    const float wy = m_viewportHeight - window.y * pixels;
    auto unproject = [&](float depth) {
        const renderer::Vec4 ndc{2.0f * wx / m_viewportWidth - 1.0f, 2.0f * wy / m_viewportHeight - 1.0f,
                                 2.0f * depth - 1.0f, 1.0f};
        const renderer::Vec4 r = renderer::transformVec4(inverted, ndc);
        return Vec3{r.x / r.w, r.y / r.w, r.z / r.w};
    };
    const Vec3 a = unproject(-1.0f);
    const Vec3 b = unproject(1.0f);
    const Vec3 direction = sub(b, a);
    Vec3 hit{};
    if (!intersect(a, direction, {0, 0, 0}, {0, height, 0}, {width, height, 0}, hit) &&
        !intersect(a, direction, {0, 0, 0}, {width, height, 0}, {width, 0, 0}, hit))
        return false;
    if (local)
        *local = {hit.x, hit.y};
    return true;
}

void UIElement::collectTargets(PointF point, Targets& targets) {
    struct Walk {
        static void visit(UIElement* element, PointF point, Targets& targets, bool rotatedAbove) {
            if (element->m_dead || !element->m_enabled || !element->m_visible)
                return;
            const bool use3D = rotatedAbove || element->m_rotated;
            PointF local;
            const bool inside = element->containsPoint(point, use3D, &local);
            if (inside)
                targets.insert(targets.begin(), Target{element->ref(), local});
            else if (element->m_clipChildren)
                return;
            element->m_visiting = true;
            const std::vector<UIElement*> children = element->m_children;
            for (UIElement* child : children)
                visit(child, point, targets, use3D);
            element->m_visiting = false;
        }
    };
    bool rotatedAbove = false;
    for (const UIElement* e = m_parent; e; e = e->m_parent)
        rotatedAbove = rotatedAbove || e->m_rotated;
    Walk::visit(this, point, targets, rotatedAbove);
}

bool UIElement::collectElementsAt(PointF point, std::vector<UIElement*>& out) {
    if (!m_enabled || !m_visible)
        return false;
    const bool inside = containsPoint(point, m_rotated);
    if (inside)
        out.push_back(this);
    else if (m_clipChildren)
        return false;
    m_visiting = true;
    for (UIElement* child : m_children)
        child->collectElementsAt(point, out);
    m_visiting = false;
    return inside;
}

void UIElement::collectByArea(PointF point, bool force3D) {
    if (!m_visible)
        return;
    const bool inside = containsPoint(point, force3D || m_rotated);
    if (inside) {
        const int area = static_cast<int>(m_width) * static_cast<int>(m_height);
        MVTouchState::instance()->m_hitElements[area].push_back(this);
    } else if (m_clipChildren) {
        return;
    }
    for (UIElement* child : m_children)
        child->collectByArea(point, force3D);
}

// --- Dispatch
// --------------------------------------------------------------------------------------------------

// x and y are logical units, the coordinates elements are laid out and drawn in.
bool UIElement::routePointerEvent(float x, float y, int kind, int button, int pass) {
    const PointF point{x, y};
    if (kind == PointerPress && (pass == 0 || pass == 2))
        g_suppressClick = false;
    Targets targets;
    collectTargets(point, targets);
    MVTouchState::instance()->m_hitElements.clear();
    DebugOverlay& overlay = DebugOverlay::instance();
    if (overlay.isEnabled() && UIDebugSwitches::developerMode()) {
        collectByArea(point);
        if (overlay.mouseEventsDisabled())
            return true;
    }
    return dispatchPointerEvent(targets, button, kind, pass);
}

bool UIElement::dispatchPointerEvent(const Targets& targets, int button, int kind, int pass) {
    if ((pass == 0 || pass == 2)) {
        if (UIElement* focused = g_focused.get())
            focused->onFocusedPointerEvent(targets, button, kind);
    }
    bool result = false;
    std::size_t visited = 0;
    for (const Target& target : targets) {
        ++visited;
        UIElement* element = target.element.get();
        if (!element)
            continue;
        bool handled = false;
        const auto handlers = element->m_elementHandlers;
        for (const auto& handler : handlers) {
            if (handler)
                handled = handler->handle(element, target.local, button);
        }
        result = handled;
        if (!handled && button == 0)
            element->defaultPointerHandling(kind, target.local, pass, result);
        if (UIElement* still = target.element.get(); still && still->m_solid && kind != PointerWheel)
            result = true;
        if (result)
            break;
    }
    if (pass == 1)
        return result;
    MVTouchState* touch = MVTouchState::instance();
    const TouchPoint& pointer = touch->m_touches[0];
    // The touch state has already taken the release, so a drag that ends here no longer counts as pressed.
    const bool dragging = pointer.moved && (pointer.pressed || kind == PointerRelease);
    auto& pressed = pressedList();
    if (kind == PointerPress) {
        for (std::size_t i = 0; i < visited; ++i)
            pressed.push_back(targets[i].element);
        g_dragStarted = false;
        return result;
    }
    if (kind == PointerDrag && dragging) {
        const std::vector<ElementRef> copy = pressed;
        for (const ElementRef& ref : copy) {
            UIElement* element = ref.get();
            if (!element || !element->m_events)
                continue;
            if (!g_dragStarted)
                element->m_events->touchDragStart.invoke(element, pointer.startX, pointer.startY);
            else
                element->m_events->touchDragMove.invoke(element, pointer.x, pointer.y);
        }
        g_dragStarted = true;
    } else if (kind == PointerRelease) {
        if (dragging) {
            const std::vector<ElementRef> copy = pressed;
            for (const ElementRef& ref : copy) {
                if (UIElement* element = ref.get(); element && element->m_events)
                    element->m_events->touchDragEnd.invoke(element, pointer.x, pointer.y);
            }
        }
        if (pass != 2)
            pressed.clear();
    }
    return result;
}

void UIElement::defaultPointerHandling(int kind, PointF local, int pass, bool& result) {
    if (m_dead)
        return;
    MVTouchState* touch = MVTouchState::instance();
    const ElementRef self = ref();
    switch (kind) {
    case PointerPress: {
        addToList(touch->m_pressedElements, this);
        updateAutoScroll(local);
        if (!InputState::instance().anyButtonDown() && scrolls()) {
            touch->m_scrollVelocityX = 0.0f;
            touch->m_scrollVelocityY = 0.0f;
        }
        if (m_drag) {
            m_drag->vertical = allowsVerticalDrag();
            m_drag->horizontal = allowsHorizontalDrag();
            m_drag->dragging = false;
            m_drag->decided = false;
            m_drag->startX = static_cast<int>(local.x);
            m_drag->startY = static_cast<int>(local.y);
        }
        m_pressTime = UIEnvironment::current().elapsedMs();
        setStyleStateFlag(StyleRecord::Down, true);
        onPress(local.x, local.y);
        result = self.get() && m_events ? m_events->press.invoke(this, local.x, local.y) : false;
        break;
    }
    case PointerRelease: {
        if (pass != 1 && !inList(touch->m_pressedElements, this))
            return;
        updateAutoScroll(local);
        releaseClickSequence();
        snapScroll(0);
        setStyleStateFlag(StyleRecord::Down, false);
        onRelease(local.x, local.y);
        if (!self.get())
            return;
        dragRelease(static_cast<int>(local.x), static_cast<int>(local.y));
        if (m_events)
            result = m_events->release.invoke(this, local.x, local.y);
        if (!self.get())
            return;
        if (!g_suppressClick) {
            onClick(local.x, local.y);
            if (!self.get())
                return;
            const std::int64_t gap =
                touch->m_touches[0].releaseTime - touch->m_touches[0].previousReleaseTime;
            const bool doubleClick = g_lastClicked.refersTo(this) && gap < 500;
            if (doubleClick && m_events && !m_events->doubleClick.empty()) {
                m_events->doubleClick.invoke(this);
            } else if (m_events && !m_events->click.empty()) {
                if (m_events->click.invoke(this) && self.get())
                    g_lastClicked = self;
            }
        }
        if (self.get())
            touch->m_pressedElements.remove(this);
        break;
    }
    case PointerDrag: {
        updateAutoScroll(local);
        if (!InputState::instance().anyButtonDown()) {
            if (touch->m_touchMovesContent)
                scrollBy(touch->m_touches[0].deltaX, touch->m_touches[0].deltaY);
            if (m_drag && (m_drag->vertical || m_drag->horizontal))
                dragMove(static_cast<int>(local.x), static_cast<int>(local.y));
        }
        onMove(local.x, local.y);
        if (!self.get())
            return;
        if (m_events)
            result = m_events->drag.invoke(this, local.x, local.y);
        if (self.get() && !m_dead)
            addToList(touch->m_hoveredElements, this);
        break;
    }
    case PointerKind3:
        if (m_events)
            result = m_events->kind3.invoke(this, local.x, local.y);
        break;
    case PointerHover: {
        onPointerEnter(local.x, local.y);
        if (!self.get())
            return;
        if (!styleStateFlag(StyleRecord::Hovered))
            setStyleStateFlag(StyleRecord::Hovered, true);
        // Entered: not under the pointer before this frame's moves.
        if (m_events && !m_events->pointerEnter.empty() && !inList(touch->m_handlerElements, this) &&
            !inList(touch->m_previousHovered, this))
            touch->m_handlerElements.push_back(this);
        if (m_events)
            result = m_events->pointerMove.invoke(this, local.x, local.y);
        if (!self.get() || m_dead)
            return;
        TooltipState::scheduleTooltip(this);
        addToList(touch->m_hoveredElements, this);
        if (m_scrollBars) {
            syncScrollBars();
            if (m_scrollBars->horizontal)
                m_scrollBars->horizontal->show();
            if (m_scrollBars->vertical)
                m_scrollBars->vertical->show();
        }
        break;
    }
    case PointerWheel:
        result = handleWheel(local);
        break;
    default:
        break;
    }
}

void UIElement::releaseClickSequence() {
    const std::int64_t now = UIEnvironment::current().elapsedMs();
    const bool primary = InputState::instance().isButtonDown(0);
    if (now - m_pressTime >= 200) {
        m_clickCounts[0] = m_clickCounts[1] = 0;
    } else {
        if (now - m_lastReleaseTime >= 400) {
            m_clickCounts[0] = primary ? 1 : 0;
            m_clickCounts[1] = primary ? 0 : 1;
        } else if (primary) {
            ++m_clickCounts[0];
        } else {
            ++m_clickCounts[1];
        }
        m_lastReleaseTime = now;
        if (m_clickCounts[1] == 1)
            TextSelectionManager::instance().copyToClipboard();
    }
    if (!primary)
        TextSelectionManager::instance().clearSelection();
}

// --- Pressed elements outside the pointer
// ----------------------------------------------------------------------

bool UIElement::movePressedOutside(PointF point) {
    if (m_dead || !m_enabled || !m_visible || containsPoint(point, m_rotated))
        return false;
    const auto rect = getGlobalRect(false);
    const int dx = static_cast<int>(point.x - rect.left);
    const int dy = static_cast<int>(point.y - rect.top);
    if (m_drag && m_drag->dragging && (m_drag->vertical || m_drag->horizontal)) {
        dragMove(dx, dy);
        return true;
    }
    if (m_events && !m_events->drag.empty())
        return m_events->drag.invoke(this, static_cast<float>(dx), static_cast<float>(dy));
    return false;
}

void UIElement::endPress(PointF point) {
    if (m_dead)
        return;
    if (m_drag && m_drag->dragging && m_enabled && m_visible && !containsPoint(point, m_rotated)) {
        const auto rect = getGlobalRect(false);
        dragRelease(static_cast<int>(point.x - rect.left), static_cast<int>(point.y - rect.top));
    }
    onPressEnded();
}

UIElement::DragRecord& UIElement::setDragCallback(std::function<bool(float, float, bool)> callback) {
    if (!m_drag)
        m_drag = std::make_unique<DragRecord>();
    m_drag->onDrag = std::move(callback);
    return *m_drag;
}

void UIElement::dragMove(int x, int y) {
    DragRecord& drag = *m_drag;
    if (!drag.decided) {
        if ((!drag.vertical && !drag.horizontal) || !drag.onDrag) {
            drag.decided = true;
        } else if ((std::abs(drag.startY - y) > 5 && drag.vertical) ||
                   (std::abs(drag.startX - x) > 5 && drag.horizontal)) {
            drag.dragging = true;
            drag.decided = true;
            if (drag.onDragStart)
                drag.onDragStart();
        }
    }
    if (!drag.dragging)
        return;
    const bool hasX = drag.horizontal && x != drag.startX;
    const bool hasY = drag.vertical && y != drag.startY;
    if (!hasX && !hasY)
        return;
    const float factor = MVTouchState::instance()->m_dragFactor;
    const float dx = hasX ? static_cast<float>(drag.startX - x) * factor : 0.0f;
    const float dy = hasY ? static_cast<float>(drag.startY - y) * factor : 0.0f;
    if (drag.onDrag && drag.onDrag(dx, dy, true)) {
        drag.startX = x;
        drag.startY = y;
    }
}

void UIElement::dragRelease(int x, int y) {
    if (!m_drag)
        return;
    DragRecord& drag = *m_drag;
    if (!drag.dragging) {
        drag.vertical = drag.horizontal = drag.decided = false;
        return;
    }
    if (drag.onDrag)
        drag.onDrag(static_cast<float>(drag.startX - x), static_cast<float>(drag.startY - y), false);
    if (drag.onDragEnd)
        drag.onDragEnd();
    drag.dragging = drag.vertical = drag.horizontal = drag.decided = false;
}

void UIElement::addElementHandler(std::shared_ptr<IElementHandler> handler) {
    m_elementHandlers.push_back(std::move(handler));
}

void UIElement::clearPressedList() {
    pressedList().clear();
}

void UIElement::setSuppressClick(bool suppress) {
    g_suppressClick = suppress;
}

bool UIElement::suppressClick() {
    return g_suppressClick;
}

bool UIElement::isUnderPointer() const {
    return MVTouchState::instance()->isHovered(this);
}

bool UIElement::isPressed() const {
    return inList(MVTouchState::instance()->m_pressedElements, this);
}

// --- Focus
// -----------------------------------------------------------------------------------------------------

// A dead element keeps the focus until it is destroyed, but takes no keys meanwhile.
UIElement* UIElement::focusedElement() {
    UIElement* focused = g_focused.get();
    return focused && !focused->m_dead ? focused : nullptr;
}

bool UIElement::hasFocus() const {
    return g_focused.refersTo(this);
}

void UIElement::propagateFocusToChildren(bool focused) {
    if (!TabRecord::canTakeFocus(this, true, false))
        return;
    for (UIElement* child : std::vector<UIElement*>(m_children)) {
        child->setStyleStateFlag(StyleRecord::Focused, focused);
        if (child->m_events)
            (focused ? child->m_events->focusIn : child->m_events->focusOut).invoke();
    }
}

void UIElement::setFocus() {
    if (hasFocus())
        return;
    if (UIElement* previous = g_focused.get())
        previous->removeFocus();
    g_focused = ref();
    invalidateDrawing();
    onFocusIn();
    setStyleStateFlag(StyleRecord::Focused, true);
    if (m_events)
        m_events->focusIn.invoke();
    propagateFocusToChildren(true);
}

void UIElement::removeFocus() {
    if (!hasFocus())
        return;
    g_focused.reset();
    invalidateDrawing();
    onFocusOut(true);
    for (UIElement* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ancestor->onFocusOut(false);
    setStyleStateFlag(StyleRecord::Focused, false);
    if (m_events)
        m_events->focusOut.invoke();
    propagateFocusToChildren(false);
}

void UIElement::onClick(float, float) {
    if (TabRecord::canTakeFocus(this, true, false))
        setFocus();
}

bool UIElement::onKeyPress(int key) {
    if (TabRecord::navigate(this, key))
        return true;
    if (m_events)
        m_events->keyPress.invoke(this, key);
    return false;
}

// --- Hover
// -----------------------------------------------------------------------------------------------------

void UIElement::leaveHover() {
    if (m_dead)
        return;
    TooltipState& tooltip = TooltipState::instance();
    if (tooltip.owner() == this)
        tooltip.hide();
    if (m_styleState && m_styleState->state[StyleRecord::Hovered]) {
        m_styleState->state[StyleRecord::Hovered] = false;
        m_styleState->state[StyleRecord::Down] = false;
        if (m_styleState->depends[StyleRecord::Hovered] || m_styleState->depends[StyleRecord::Down])
            m_styleState->needsRestyle = true;
        invalidateDrawing();
    }
    const ElementRef self = ref();
    onPointerLeave();
    if (!self.get())
        return;
    if (m_scrollBars) {
        if (m_scrollBars->horizontal)
            m_scrollBars->horizontal->fadeOut(true);
        if (m_scrollBars->vertical)
            m_scrollBars->vertical->fadeOut(true);
    }
    if (m_events)
        m_events->pointerLeave.invoke(this);
}

} // namespace F2
