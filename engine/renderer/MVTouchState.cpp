#include "engine/renderer/MVTouchState.h"

#include "engine/renderer/MVScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace F2 {
namespace {

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t addTo(std::unordered_map<std::int32_t, MVTouchState::Listener>& map, std::int32_t& nextId,
                   MVTouchState::Listener listener) {
    ++nextId;
    map[nextId] = std::move(listener);
    return nextId;
}

std::int32_t removeFrom(std::unordered_map<std::int32_t, MVTouchState::Listener>& map, std::int32_t id) {
    return map.erase(id) != 0 ? 1 : 0;
}

} // namespace

MVTouchState::MVTouchState()
    : m_clock([base = wallClockMs()] { return wallClockMs() - base; }) {
    m_lastScrollTime = m_clock();
}

MVTouchState::~MVTouchState() = default;

MVTouchState* MVTouchState::instance() {
    static MVTouchState* state = new MVTouchState();
    return state;
}

bool MVTouchState::processTouch(float x, float y, std::int32_t type, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(kSlotCount))
        return false;
    const float scale = MVScreen::instance()->m_scale;
    const float X = x * scale;
    const float Y = y * scale;
    TouchPoint& slot = m_touches[static_cast<std::size_t>(index)];
    const std::int64_t time = now();
    slot.lastEventTime = time;
    if ((type == Release && !slot.pressed) || (type == Press && slot.pressed))
        return false;

    slot.eventCount += 1;
    slot.prevX = slot.x;
    slot.prevY = slot.y;
    slot.deltaX = X - slot.x;
    slot.deltaY = Y - slot.y;
    slot.x = X;
    slot.y = Y;
    const bool movedFar = std::fabs(slot.startX - X) + std::fabs(slot.startY - Y) > 1.0f;
    switch (type) {
    case Press:
        slot.longPress = false;
        slot.startX = X;
        slot.startY = Y;
        slot.pressed = true;
        slot.moved = false;
        slot.pressTime = time;
        m_activeTouches += 1;
        break;
    case Move:
        if (movedFar)
            slot.moved = true;
        if (time - slot.pressTime > 1000)
            slot.longPress = true;
        break;
    case Release:
        slot.previousReleaseTime = slot.releaseTime;
        slot.releaseTime = time;
        if (time - slot.pressTime > 1000)
            slot.longPress = true;
        if (movedFar)
            slot.moved = true;
        slot.pressed = false;
        m_activeTouches -= 1;
        break;
    default:
        break;
    }
    if (index != 0)
        return true;
    auto* listeners = type == Press     ? &m_downListeners
                      : type == Move    ? &m_moveListeners
                      : type == Release ? &m_upListeners
                                        : nullptr;
    if (listeners)
        for (const auto& [id, listener] : *listeners)
            listener(X, Y);
    return true;
}

std::int32_t MVTouchState::addDownListener(Listener listener) {
    return addTo(m_downListeners, m_nextListenerId, std::move(listener));
}

std::int32_t MVTouchState::addMoveListener(Listener listener) {
    return addTo(m_moveListeners, m_nextListenerId, std::move(listener));
}

std::int32_t MVTouchState::addUpListener(Listener listener) {
    return addTo(m_upListeners, m_nextListenerId, std::move(listener));
}

std::int32_t MVTouchState::removeDownListener(std::int32_t id) {
    return removeFrom(m_downListeners, id);
}

std::int32_t MVTouchState::removeMoveListener(std::int32_t id) {
    return removeFrom(m_moveListeners, id);
}

std::int32_t MVTouchState::removeUpListener(std::int32_t id) {
    return removeFrom(m_upListeners, id);
}

bool MVTouchState::isHovered(const UIElement* element) const {
    return std::find(m_hoveredElements.begin(), m_hoveredElements.end(), element) != m_hoveredElements.end();
}

} // namespace F2
