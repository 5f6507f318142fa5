#pragma once

#include "engine/platform/PlatformEvent.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace F2 {

class UIElement;

// The window's input as the element tree sees it: events are pushed as they arrive and processed once per
// frame on the main thread, keeping the held keys and buttons and the pointer positions, dispatching pointer
// activity to the application's pointer dispatcher, delivering keys and typed characters to the keyboard
// target (the focused element) and firing the named shortcuts whose key combinations are held.
class InputState {
public:
    // Engine key codes.
    enum Key : std::int32_t {
        KeyUnknown = 1,
        KeyEscape = 3,
        KeyAlt = 4,
        KeyControl = 5,
        KeyEnter = 7,
        KeyShift = 8,
        KeySpace = 9,
        KeyUp = 10,
        KeyDown = 11,
        KeyLeft = 12,
        KeyRight = 13,
        KeyHome = 14,
        KeyEnd = 15,
        KeyPageUp = 16,
        KeyPageDown = 17,
        KeyBackspace = 18,
        KeyDelete = 19,
        KeyTab = 20,
        KeyInsert = 21,
        KeySuper = 22,
        KeyPadMinus = 23,
        KeyMinus = 24,
        KeyPadPlus = 25,
        KeyPlus = 26,
        KeyPadDivide = 27,
        KeyPadMultiply = 28,
        KeyA = 29,
        KeyV = 30,
        KeyC = 31,
        KeyX = 32,
        KeyZ = 33,
        KeyY = 34,
        KeyO = 35,
        KeyF = 36,
        KeyI = 37,
        KeyW = 38,
        KeyDigit1 = 39,
        KeyDigit9 = 47,
        KeyDigit0 = 48,
        KeyF1 = 49,
        KeyF12 = 60,
    };
    // Pointer button codes of button events.
    enum Button : std::int32_t { ButtonLeft = 9, ButtonRight = 10, ButtonMiddle = 11 };

    struct Event {
        enum Kind : std::uint8_t { Position = 0, KeyEvent = 1, Character = 2, Wheel = 3, ButtonEvent = 4 };
        Kind kind = Position;
        // Key code, character code, button code, x, or the wheel delta.
        float a = 0.0f;
        std::int32_t code = 0;
        // y, or for keys 1 pressed / 0 released, for buttons 1 released / 0 pressed.
        float b = 0.0f;
        std::int32_t pointerIndex = 0;
        bool dispatch = false;
        std::int64_t timeNs = 0;
    };

    // A key combination: up to three key codes sorted descending (0 fills), the element kinds it applies to
    // and the phase it fires in (1 first press of a modifier, 2 of another key, 3 any completing press and
    // repeats, 4 before the held combination changes).
    struct Shortcut {
        std::int32_t keys[3] = {0, 0, 0};
        std::int32_t mask = -1;
        std::int32_t mode = 2;
        bool operator==(const Shortcut& other) const {
            return keys[0] == other.keys[0] && keys[1] == other.keys[1] && keys[2] == other.keys[2] &&
                   mask == other.mask && mode == other.mode;
        }
        // The keys sorted descending, places not filled 0.
        static Shortcut of(std::initializer_list<std::int32_t> keys, std::int32_t mode,
                           std::int32_t mask = -1);
    };
    struct ShortcutHash {
        std::size_t operator()(const Shortcut& shortcut) const {
            const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
            return u(shortcut.keys[0]) + u(shortcut.keys[1]) * 64u + u(shortcut.keys[2]) * 4096u +
                   u(shortcut.mask) * (1u << 18) + u(shortcut.mode) * (1u << 24);
        }
    };

    // x, y (logical units), kind (0 press, 1 release, 2 move with the primary button, 4 move, 5 wheel),
    // index.
    using PointerDispatcher = std::function<void(float x, float y, int kind, int index)>;

    InputState();
    static InputState& instance();

    static std::int32_t keyCodeFromPlatformKey(platform::Key key);
    // 0 Caps Lock, 1 Scroll Lock, 2 Num Lock: 0x8000 while held, bit 0 while on.
    static std::uint16_t lockKeyState(int which);
    static bool isModifier(std::int32_t code) {
        return code == 2 || code == 4 || code == 5 || code == 6 || code == 8;
    }

    // Any time; events pushed while the queue is processed wait for the next frame. Events without a time
    // get the steady clock's now.
    void pushEvent(Event event);
    void pushKey(std::int32_t code, bool pressed, std::int64_t timeNs);
    void pushCharacter(std::uint32_t character, std::int64_t timeNs);
    void pushPointer(float x, float y, std::int32_t index, bool dispatch);
    void pushWheel(float delta);
    void pushButton(std::int32_t code, bool pressed);
    // The events waiting, the queue's before those pushed during processing.
    void copyPendingEvents(std::vector<Event>& out) const;
    // Steady-clock nanoseconds since the last pushed event.
    std::int64_t idleTime() const;
    // Processes up to maxCount queued events; events pushed meanwhile wait for the next call.
    void processEvents(std::size_t maxCount = std::numeric_limits<std::size_t>::max());

    // False, changing nothing, when exactly that combination is registered.
    bool registerShortcut(Shortcut shortcut, const std::string& name);
    void setShortcutEnabled(const std::string& name, bool enabled);
    void enableAllShortcuts() { m_disabledNames.clear(); }
    bool isShortcutEnabled(const std::string& name) const { return m_disabledNames.count(name) == 0; }
    void setShortcutsEnabled(bool enabled) { m_shortcutsEnabled = enabled; }
    // What each named shortcut does; true when it handled the key.
    std::unordered_map<std::string, std::function<bool()>> handlers;

    void setPointerDispatcher(PointerDispatcher dispatcher) { m_dispatcher = std::move(dispatcher); }
    // The element keys and characters go to; the focused element unless set.
    void setKeyboardTargetQuery(std::function<UIElement*()> query) { m_targetQuery = std::move(query); }

    // The mouse drives touch input: the emulated second finger is pressed with Alt and a click.
    void setTouchEmulation(bool on) { m_touchEmulation = on; }
    bool touchEmulation() const { return m_touchEmulation; }
    bool secondFinger() const { return m_secondFinger; }
    // Where the emulated second finger is, (0, 0) before it was placed.
    std::pair<float, float> secondPointerPosition() const;

    const std::vector<std::int32_t>& pressedKeys() const { return m_pressedKeys; }
    bool isKeyHeld(std::int32_t code) const;
    // Mouse buttons 0 primary, 1 secondary, 2 middle.
    bool isButtonDown(int button) const { return button >= 0 && button < 3 && m_mouseButtons[button]; }
    bool anyButtonDown() const { return m_mouseButtons[0] || m_mouseButtons[1] || m_mouseButtons[2]; }
    bool primaryDown() const { return m_primaryDown; }
    std::pair<float, float> pointerPosition() const { return {m_pointers[0].x, m_pointers[0].y}; }
    std::size_t queuedCount() const { return m_queue.size() + m_lateQueue.size(); }
    // Forgets the held keys (the window lost the focus, so their releases never come).
    void releaseKeys() { m_pressedKeys.clear(); }
    // Forgets held keys and buttons and queued events.
    void resetForTesting();

private:
    struct PointerPoint {
        float x = 0.0f;
        float y = 0.0f;
        bool flag = false;
    };
    bool matchShortcut(int phase, UIElement* element, int alternative, std::int64_t timeNs);
    void dispatch(float x, float y, int kind, int index);
    UIElement* keyboardTarget();
    void processPosition(const Event& event);
    void processButton(const Event& event);
    bool isButtonHeld(std::int32_t code) const;

    bool m_primaryDown = false;
    bool m_shortcutsEnabled = true;
    bool m_processing = false;
    std::vector<Event> m_queue;
    std::vector<Event> m_lateQueue;
    std::vector<std::int32_t> m_pressedKeys;
    std::vector<std::int32_t> m_pressedButtons;
    std::vector<PointerPoint> m_pointers;
    std::vector<PointerPoint> m_rawPointers;
    std::unordered_map<Shortcut, std::string, ShortcutHash> m_shortcuts;
    std::unordered_set<std::string> m_disabledNames;
    std::int64_t m_lastShortcutTime = 0;
    std::int64_t m_lastInputTime = 0;
    bool m_touchEmulation = false;
    bool m_secondFinger = false;
    bool m_mouseButtons[3] = {false, false, false};
    PointerDispatcher m_dispatcher;
    std::function<UIElement*()> m_targetQuery;
};

} // namespace F2
