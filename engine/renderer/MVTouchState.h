#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>

namespace F2 {

class UIElement;

// One touch slot: positions in logical units, times in application milliseconds.
struct TouchPoint {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float prevX = 0, prevY = 0;
    float deltaX = 0, deltaY = 0;
    std::int32_t eventCount = 0;
    std::int64_t lastEventTime = 0;
    std::int64_t pressTime = 0;
    std::int64_t releaseTime = 0;
    std::int64_t previousReleaseTime = 0;
    bool pressed = false;
    bool moved = false;
    bool longPress = false;
};

// The pointer input: ten touch slots (0 is the mouse or primary touch), the raw listeners of the primary
// pointer, the element lists the input dispatch keeps, the wheel delta and the kinetic-scroll state. Main
// thread only; listeners must not change the map that is calling them.
class MVTouchState {
public:
    using Listener = std::function<void(float x, float y)>;
    using Clock = std::function<std::int64_t()>;

    enum EventType : std::int32_t { Press = 0, Release = 1, Move = 2 };
    static constexpr std::uint32_t kSlotCount = 10;

    MVTouchState();
    virtual ~MVTouchState();

    static MVTouchState* instance();

    // One pointer event of a slot at device pixels (x, y). False for an index past the slots, a release of a
    // slot that is not pressed and a press of one that is; the slot's last event time is set even then.
    bool processTouch(float x, float y, std::int32_t type, std::int32_t index);

    std::int32_t addDownListener(Listener listener);
    std::int32_t addMoveListener(Listener listener);
    std::int32_t addUpListener(Listener listener);
    // 1 when a listener of that id was removed, else 0.
    std::int32_t removeDownListener(std::int32_t id);
    std::int32_t removeMoveListener(std::int32_t id);
    std::int32_t removeUpListener(std::int32_t id);

    bool isHovered(const UIElement* element) const;

    // Application milliseconds; the application core installs its own clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    std::int64_t now() const { return m_clock(); }

    std::array<TouchPoint, kSlotCount> m_touches{};
    std::int32_t m_activeTouches = 0;
    std::list<UIElement*> m_pressedElements;
    std::list<UIElement*> m_hoveredElements;
    std::list<UIElement*> m_previousHovered;
    std::list<UIElement*> m_handlerElements;
    std::map<std::int32_t, std::list<UIElement*>> m_hitElements;
    bool m_inputSeen = false;
    float m_wheelDelta = 0.0f;
    float m_scrollVelocityX = 0.0f;
    float m_scrollVelocityY = 0.0f;
    float m_scrollSpeed = 1.0f;
    float m_scrollDecay = 0.9f;
    std::int64_t m_lastScrollTime = 0;
    UIElement* m_scrollElement = nullptr;
    // A touch gesture drags content: moves with a button down scroll the element under the pointer.
    bool m_touchMovesContent = false;
    // A touch gesture scrolls; kinetic scrolling waits meanwhile.
    bool m_touchScrolling = false;
    // Multiplies drag deltas.
    float m_dragFactor = 1.0f;
    std::unordered_map<std::int32_t, Listener> m_downListeners;
    std::unordered_map<std::int32_t, Listener> m_moveListeners;
    std::unordered_map<std::int32_t, Listener> m_upListeners;
    std::int32_t m_nextListenerId = 0;

private:
    Clock m_clock;
};

} // namespace F2
