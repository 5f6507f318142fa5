#include "engine/ui/controls/UIDraggable.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace F2 {

namespace {

using renderer::canvas::PointF;
using renderer::canvas::RectF;

constexpr float kTiny = 0x1p-22f;

bool ask(const std::function<bool()>& query) {
    return query && query();
}

// Touch-state listeners receive device pixels; the element tree works in logical units.
vec2f fromDevice(float x, float y) {
    const float scale = MVScreen::instance()->m_scale;
    return scale > 0.0f ? vec2f{x / scale, y / scale} : vec2f{x, y};
}

const bool g_registered = (UIDraggable::registerClass(), true);

} // namespace

UIDraggable::VirtualKeyboardQuery& UIDraggable::virtualKeyboardQuery() {
    static VirtualKeyboardQuery query;
    return query;
}

DragPhysics::TimePoint UIDraggable::now() {
    return UIEnvironment::current().elapsedMs() * 1'000'000;
}

UIDraggable::UIDraggable() {
    registerTrackedDrawing<UIDraggable>();
    events().wheel.assign(kWheelKey, [this](UIElement*, float, float) { return onWheelEvent(); });
    updateBounds();
}

UIDraggable::~UIDraggable() {
    removeTouchListeners();
}

void UIDraggable::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = elementClassInfo<UIDraggable>();
        // A type name for the registry and the style sheets; markup has no creator under it.
        registerElementClass(record, "draggable", nullptr);
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UIDraggable::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->fallbackSetter = &AttributeRegistry::setOnElement;
        created->fallbackGetter = &AttributeRegistry::getFromElement;
        return created;
    }();
    return *table;
}

bool UIDraggable::setAttribute(std::string_view name, std::string_view value) {
    const bool handled = UIElement::setAttribute(name, value);
    updateBounds();
    m_physics.setPositionAndBounds(elementPosition(), m_bounds);
    return handled;
}

std::string UIDraggable::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIDraggable*>(this));
}

UIElement* UIDraggable::clone() {
    auto* copy = new UIDraggable();
    copy->copyPropertiesFrom(*this);
    copy->m_physics = m_physics;
    copy->m_bounds = m_bounds;
    copy->m_dragArea = m_dragArea;
    copy->m_flags = m_flags;
    return copy;
}

// --- Geometry
// --------------------------------------------------------------------------------------------------

void UIDraggable::setFlags(std::uint32_t bits) {
    if (bits == m_flags)
        return;
    m_flags = bits;
    invalidateDrawing();
    m_physics.reset();
    updateBounds();
}

vec2f UIDraggable::parentExtent() {
    UIElement* parent = this->parent();
    if (!parent)
        return {};
    const auto [w, h] = parent->getSize();
    return {parent->widthMode() == SizeAuto ? 0.0f : w, parent->heightMode() == SizeAuto ? 0.0f : h};
}

RectF UIDraggable::dragArea() {
    if (m_dragArea)
        return *m_dragArea;
    const vec2f extent = parentExtent();
    return {0.0f, 0.0f, extent.x, extent.y};
}

RectF UIDraggable::dragAreaInWindow() {
    const RectF area = dragArea();
    return mapRectToAncestor(nullptr, area, false);
}

void UIDraggable::updateBounds() {
    const vec2f p = parentExtent();
    const auto [w, h] = getSize();
    if (m_flags & ContentMode) {
        if (m_dragArea)
            m_bounds = {m_dragArea->left, m_dragArea->top, m_dragArea->right, m_dragArea->bottom};
        else
            m_bounds = {std::min(p.x - w, 0.0f), std::min(p.y - h, 0.0f), 0.0f, 0.0f};
    } else if (m_dragArea) {
        const RectF& a = *m_dragArea;
        m_bounds = {a.left, a.top, std::max(a.right - w, a.left), std::max(a.bottom - h, a.top)};
    } else {
        m_bounds = {0.0f, 0.0f, std::max(p.x - w, 0.0f), std::max(p.y - h, 0.0f)};
    }
    m_physics.setPositionAndBounds(m_physics.position(), m_bounds);
}

vec2f UIDraggable::offsetOf(vec2f p) const {
    if (m_flags & ContentMode)
        return {m_bounds.maxX - p.x, m_bounds.maxY - p.y};
    return {p.x - m_bounds.minX, p.y - m_bounds.minY};
}

vec2f UIDraggable::offset() const {
    return offsetOf(m_physics.position());
}

vec2f UIDraggable::relativeOffset() const {
    const vec2f o = offset();
    const float rx = m_bounds.maxX - m_bounds.minX;
    const float ry = m_bounds.maxY - m_bounds.minY;
    return {std::fabs(rx) < kTiny ? 0.0f : o.x / rx, std::fabs(ry) < kTiny ? 0.0f : o.y / ry};
}

vec2f UIDraggable::offsetToPosition(vec2f offset, vec2f position) const {
    const vec2f converted = (m_flags & ContentMode)
                                ? vec2f{m_bounds.maxX - offset.x, m_bounds.maxY - offset.y}
                                : vec2f{m_bounds.minX + offset.x, m_bounds.minY + offset.y};
    const bool atRest = !m_physics.tracking() && !m_physics.wheelActive() && !m_physics.held() &&
                        m_physics.state() != DragPhysics::Inertia && m_physics.state() != DragPhysics::Bounce;
    if (atRest)
        return converted;
    const bool x = canMoveX();
    const bool y = canMoveY();
    if (!x && !y)
        return converted;
    return {x ? converted.x : position.x, y ? converted.y : position.y};
}

bool UIDraggable::canMoveX() const {
    return (m_flags & Horizontal) &&
           !((m_flags & AxisLock) && m_axisLock != 1 && (m_physics.tracking() || m_physics.wheelActive()) &&
             !m_physics.held());
}

bool UIDraggable::canMoveY() const {
    return (m_flags & Vertical) && !((m_flags & AxisLock) && m_axisLock != 2 &&
                                     (m_physics.tracking() || m_physics.wheelActive()) && !m_physics.held());
}

bool UIDraggable::isActive() const {
    return m_physics.tracking() || m_physics.wheelActive() || m_physics.held();
}

bool UIDraggable::isMoving() const {
    return isActive() || m_physics.state() == DragPhysics::Inertia ||
           m_physics.state() == DragPhysics::Bounce;
}

// --- Requests
// --------------------------------------------------------------------------------------------------

void UIDraggable::scrollBy(vec2f delta, float durationMs) {
    // From the running animation's target, so that requests in a row add up.
    const vec2f current = offsetOf(m_physics.target());
    moveTo(offsetToPosition(current + delta, m_physics.position()), durationMs);
}

void UIDraggable::scrollTo(vec2f offset, float durationMs) {
    moveTo(offsetToPosition(offset, m_physics.position()), durationMs);
}

void UIDraggable::moveTo(vec2f position, float durationMs) {
    const bool immediate = durationMs < kTiny;
    if (immediate)
        m_physics.reset();
    beginDrag();
    m_physics.animateTo(position, now(), durationMs / 1000.0f);
    if (immediate)
        finishImmediateMove();
}

// The single step of an immediate move can stop a rounding error short of its target (and the snapping
// that follows would then round it to the wrong pixel): it lands on the target.
void UIDraggable::finishImmediateMove() {
    if (m_physics.state() == DragPhysics::Animate)
        m_physics.jumpTo(m_physics.target());
    applyPosition(true);
    finishMotion();
}

void UIDraggable::setOffset(vec2f offset) {
    m_physics.jumpTo(offsetToPosition(offset, m_physics.position()));
}

void UIDraggable::moveElementToOffset(vec2f offset) {
    const vec2f p = offsetToPosition(offset, m_physics.position());
    setPosition(p.x, p.y);
}

void UIDraggable::hold() {
    if (m_physics.held())
        return;
    beginDrag();
    m_physics.setHeld(true);
}

void UIDraggable::unhold() {
    if (!isActive())
        endDrag();
    m_physics.setHeld(false);
    m_physics.settle();
}

void UIDraggable::stopMotion() {
    if (!isMoving()) {
        finishMotion();
        return;
    }
    m_physics.setPositionAndBounds(elementPosition(), m_bounds);
    applyPosition(true);
    finishMotion();
}

// --- Drag state
// ------------------------------------------------------------------------------------------------

void UIDraggable::beginDrag() {
    if (m_dragState == Dragging)
        return;
    m_dragState = Dragging;
    UIElement::setSuppressClick(true);
    if (!onDragStart.empty() && !onDragStart.invokeAll(this)) {
        m_dragState = Idle;
        UIElement::setSuppressClick(false);
        m_physics.reset();
    }
}

void UIDraggable::endDrag() {
    if (m_dragState != Dragging)
        return;
    m_dragState = Released;
    onRelease.invoke(this);
    if (!isActive() && m_physics.state() == DragPhysics::Idle)
        finishMotion();
}

void UIDraggable::finishMotion() {
    if (m_dragState != Pressed && m_dragState != Idle) {
        m_axisLock = 0;
        m_dragState = Idle;
        UIElement::setSuppressClick(false);
        m_physics.reset();
        onStop.invoke(this);
        return;
    }
    m_dragState = Idle;
    UIElement::setSuppressClick(false);
}

void UIDraggable::removeTouchListeners() {
    MVTouchState* touch = MVTouchState::instance();
    if (m_downListener)
        touch->removeDownListener(m_downListener);
    if (m_moveListener)
        touch->removeMoveListener(m_moveListener);
    if (m_upListener)
        touch->removeUpListener(m_upListener);
    m_downListener = m_moveListener = m_upListener = 0;
}

void UIDraggable::applyPosition(bool snap) {
    const vec2f old = elementPosition();
    vec2f p = m_physics.position();
    if (snap) {
        const float s = MVScreen::instance()->m_scale;
        if (s > 0.0f) {
            p.x = s * ((m_moveDirection & 1) ? std::ceil(p.x / s) : std::floor(p.x / s));
            p.y = s * ((m_moveDirection & 2) ? std::ceil(p.y / s) : std::floor(p.y / s));
        }
        m_physics.setPositionAndBounds(p, m_bounds);
    }
    setPosition(p.x, p.y);
    if (std::fabs(p.x - old.x) > kTiny || std::fabs(p.y - old.y) > kTiny) {
        onMove.invoke(this, p, old);
        m_moveDirection = (p.x - old.x >= 0.0f ? 1u : 0u) | (p.y - old.y >= 0.0f ? 2u : 0u);
    }
    const vec2f peak = m_physics.peakOverscroll();
    if (std::fabs(peak.x) >= kTiny || std::fabs(peak.y) >= kTiny)
        onOverscroll.invoke(this, peak);
}

// --- Element hooks
// ---------------------------------------------------------------------------------------------

void UIDraggable::beforeLayout() {
    updateBounds();
}

void UIDraggable::afterLayout() {
    updateBounds();
    m_physics.setPositionAndBounds(elementPosition(), m_bounds);
}

void UIDraggable::onUpdate() {
    if (dead())
        return;
    const bool moved = m_physics.update(now());
    // Drawing culls the children at the physics' position, which may run ahead of the element's.
    if (moved)
        invalidateDrawing();
    const bool settled = !isActive() && m_physics.state() == DragPhysics::Idle && m_dragState != Idle;
    if (moved || settled) {
        const VirtualKeyboardQuery& keyboard = virtualKeyboardQuery();
        bool write = !ask(keyboard.mode);
        if (!write && m_dragState == Dragging) {
            if (ask(keyboard.shown))
                write = !ask(keyboard.undocked) || y() > m_physics.position().y;
            else
                write = !ask(keyboard.sliding);
        }
        if (write)
            applyPosition(settled);
    }
    if (settled)
        finishMotion();
    if (m_dragState == Idle)
        removeTouchListeners();
}

void UIDraggable::onPress(float x, float y) {
    if (!((m_flags & MouseDrag) || !InputState::instance().isButtonDown(0)) || m_physics.held())
        return;
    // The element may have been placed without its physics (moveElementToOffset): start from where it shows.
    if (!isMoving())
        m_physics.setPositionAndBounds(elementPosition(), m_bounds);
    updateBounds();
    MVTouchState* touch = MVTouchState::instance();
    if (!m_downListener)
        m_downListener = touch->addDownListener([this](float px, float py) { onDownListener(px, py); });
    if (!m_moveListener)
        m_moveListener = touch->addMoveListener([this](float px, float py) { onMoveListener(px, py); });
    if (!m_upListener)
        m_upListener = touch->addUpListener([this](float px, float py) { onUpListener(px, py); });
    const PointF window = mapToGlobal({x, y});
    m_lastPointer = {window.x, window.y};
    m_physics.press(now());
    m_dragState = Pressed;
}

void UIDraggable::onDownListener(float px, float py) {
    if (dead())
        return;
    const vec2f point = fromDevice(px, py);
    if (getGlobalRect(false).contains(point.x, point.y) || !dragAreaInWindow().contains(point.x, point.y))
        return;
    // A press beside the content (one that catches a fling).
    m_lastPointer = point;
    m_physics.press(now());
    beginDrag();
}

void UIDraggable::onMoveListener(float px, float py) {
    if (dead() || !m_physics.tracking())
        return;
    if (TextSelectionManager::instance().isActive()) {
        // Selecting text takes precedence over dragging the content.
        m_physics.release(now());
        finishMotion();
        return;
    }
    const vec2f point = fromDevice(px, py);
    if ((m_flags & AxisLock) && m_axisLock == 0) {
        const float a = std::fabs(point.x - m_lastPointer.x);
        const float b = std::fabs(point.y - m_lastPointer.y);
        if (!((a > 4.0f || b > 4.0f) && a != b))
            return;
        m_axisLock = a > b ? 1 : 2;
    }
    if (m_dragState == Pressed)
        beginDrag();
    vec2f delta = point - m_lastPointer;
    m_lastPointer = point;
    if (m_flags & ConfinePointer) {
        const RectF area = dragAreaInWindow();
        if ((point.x < area.left && delta.x > 0.0f) || (point.x > area.right && delta.x < 0.0f))
            delta.x = 0.0f;
        if ((point.y < area.top && delta.y > 0.0f) || (point.y > area.bottom && delta.y < 0.0f))
            delta.y = 0.0f;
    }
    if (!canMoveX())
        delta.x = 0.0f;
    if (!canMoveY())
        delta.y = 0.0f;
    m_physics.addDragDelta(delta, now());
}

void UIDraggable::onUpListener(float, float) {
    if (dead() || !m_physics.tracking())
        return;
    m_physics.release(now());
    endDrag();
}

bool UIDraggable::onWheelEvent() {
    if (!(m_flags & Wheel) || (m_flags & Horizontal))
        return false;
    m_axisLock = 2;
    if (m_physics.addWheel({0.0f, MVTouchState::instance()->m_wheelDelta}, now()))
        beginDrag();
    return true;
}

// Draws only the children that touch the visible area; the others only advance their animations.
void UIDraggable::draw(renderer::Canvas& canvas, bool noSnap) {
    const bool mode = noSnap || (m_flags & ForceDrawMode);
    canvas.pushState();
    canvas.pushTransform();
    const float w = getWidth();
    const float h = getHeight();
    if (clipChildren()) {
        canvas.pushClip();
        canvas.setClipRect({0.0f, 0.0f, w, h}, true);
    }
    std::vector<UIElement*> order = childList();
    bool sort = false;
    for (UIElement* child : order) {
        if (child->layoutDirty())
            child->updateLayout();
        sort = sort || child->zIndex() != 0;
    }
    if (sort)
        std::stable_sort(order.begin(), order.end(),
                         [](const UIElement* a, const UIElement* b) { return a->zIndex() < b->zIndex(); });

    constexpr float inf = std::numeric_limits<float>::infinity();
    RectF visible = clipChildren() ? RectF{0.0f, 0.0f, w, h} : RectF{-inf, -inf, inf, inf};
    if (UIElement* parent = this->parent(); parent && parent->clipChildren()) {
        const vec2f p = m_physics.position();
        visible = visible.intersected({-p.x, -p.y, parent->getWidth() / parent->scaleX() - p.x,
                                       parent->getHeight() / parent->scaleY() - p.y});
    }
    for (UIElement* child : order) {
        if (child->parent() != this)
            continue;
        const float cx = child->x();
        const float cy = child->y();
        const bool touches = !visible.isEmpty() && cx <= visible.right &&
                             cx + child->width() >= visible.left && cy <= visible.bottom &&
                             cy + child->height() >= visible.top;
        if (touches)
            child->render(canvas, mode);
        else
            child->advanceAnimations();
    }
    if (clipChildren())
        canvas.popClip();
    canvas.popTransform();
    canvas.popState();
}

} // namespace F2
