#include "engine/ui/treeview/TreeScroller.h"

#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr float kEpsilon = 2.3841858e-7f;
constexpr float kBarThickness = 4.0f;
constexpr float kBarMinLength = 16.0f;

} // namespace

TreeScroller::TreeScroller() {
    // Hard bounds: the rows never spring back.
    DragPhysics::Params params = UIScrollView::contentParams(1e6f);
    params.wheelStep = 1.0f;
    m_physics.setParams(params);
}

DragPhysics::TimePoint TreeScroller::now() {
    return UIEnvironment::current().elapsedMs() * 1'000'000;
}

vec2f TreeScroller::along(vec2f v) const {
    switch (m_mode) {
    case Horizontal:
        return {v.x, 0.0f};
    case Vertical:
        return {0.0f, v.y};
    case Both:
        return v;
    default:
        return {};
    }
}

bool TreeScroller::isMoving() const {
    return std::fabs(m_velocity.x) > kEpsilon || std::fabs(m_velocity.y) > kEpsilon;
}

void TreeScroller::stop() {
    m_velocity = {};
    m_physics.reset();
}

void TreeScroller::wheel(float step, float amount) {
    const float distance = std::min(step, m_maximumStep) * amount;
    if (m_mode == Vertical || m_mode == Both)
        m_physics.addWheel({0.0f, distance}, now());
    else if (m_mode == Horizontal)
        m_physics.addWheel({distance, 0.0f}, now());
}

bool TreeScroller::handlePointer(vec2f position, int kind) {
    switch (kind) {
    case 0:
        m_pressed = true;
        m_dragging = false;
        m_pressPosition = m_lastPosition = position;
        m_physics.press(now());
        return false;
    case 2: {
        if (!m_pressed || m_mode == None)
            return false;
        const vec2f moved = along(position - m_pressPosition);
        if (!m_dragging && std::hypot(moved.x, moved.y) > kDragThreshold)
            m_dragging = true;
        if (m_dragging)
            m_physics.addDragDelta(along(m_lastPosition - position), now());
        m_lastPosition = position;
        return m_dragging;
    }
    case 1: {
        const bool took = m_dragging;
        if (m_pressed)
            m_physics.release(now());
        m_pressed = false;
        m_dragging = false;
        return took;
    }
    default:
        return false;
    }
}

void TreeScroller::frameStep(const renderer::canvas::RectF& viewport, vec2f content) {
    const vec2f at{viewport.left, viewport.top};
    const DragPhysics::Bounds bounds{0.0f, 0.0f, std::max(content.x - viewport.width(), 0.0f),
                                     std::max(content.y - viewport.height(), 0.0f)};
    const bool resting =
        m_physics.state() == DragPhysics::Idle && !m_physics.tracking() && !m_physics.wheelActive();
    if (resting)
        m_physics.setPositionAndBounds(at, bounds);
    else
        m_physics.setPositionAndBounds(m_physics.position(), bounds);
    m_physics.update(now());
    m_velocity = along(m_physics.position() - at);
    if (std::fabs(m_velocity.x) < 0.01f && std::fabs(m_velocity.y) < 0.01f &&
        m_physics.state() == DragPhysics::Idle)
        m_velocity = {};
}

void TreeScroller::drawBars(renderer::Canvas& canvas, const renderer::canvas::RectF& viewport, vec2f content,
                            const renderer::canvas::RectF& area) const {
    const bool vertical = (m_mode == Vertical || m_mode == Both) && content.y > area.height();
    const bool horizontal = (m_mode == Horizontal || m_mode == Both) && content.x > area.width();
    if (!vertical && !horizontal)
        return;
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(m_barColor));
    if (vertical) {
        const float length = std::max(area.height() * area.height() / content.y, kBarMinLength);
        const float travel = area.height() - length;
        const float range = std::max(content.y - viewport.height(), 1.0f);
        const float y = area.top + travel * std::clamp(viewport.top / range, 0.0f, 1.0f);
        canvas.fillRect({area.right - kBarThickness, y, area.right, y + length});
    }
    if (horizontal) {
        const float length = std::max(area.width() * area.width() / content.x, kBarMinLength);
        const float travel = area.width() - length;
        const float range = std::max(content.x - viewport.width(), 1.0f);
        const float x = area.left + travel * std::clamp(viewport.left / range, 0.0f, 1.0f);
        canvas.fillRect({x, area.bottom - kBarThickness, x + length, area.bottom});
    }
    canvas.popState();
}

} // namespace F2
