#include "engine/ui/widgets/InputState.h"

#include "engine/platform/LockKeys.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/ui/element/UIElement.h"

#include <algorithm>
#include <chrono>

namespace F2 {

namespace {

std::int64_t steadyNowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

InputState::Shortcut InputState::Shortcut::of(std::initializer_list<std::int32_t> keys, std::int32_t mode,
                                              std::int32_t mask) {
    Shortcut shortcut;
    std::vector<std::int32_t> sorted(keys);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (std::size_t i = 0; i < sorted.size() && i < 3; ++i)
        shortcut.keys[i] = sorted[i];
    shortcut.mode = mode;
    shortcut.mask = mask;
    return shortcut;
}

InputState::InputState()
    : m_pointers(1)
    , m_lastInputTime(steadyNowNs()) {
    const auto combination = [](std::initializer_list<std::int32_t> keys, std::int32_t mode) {
        return Shortcut::of(keys, mode);
    };
    registerShortcut(combination({KeyControl, KeyA}, 2), "f2.shortcuts.default.globalselect all");
    registerShortcut(combination({KeyControl, KeyV}, 3), "f2.shortcuts.default.globalpaste");
    registerShortcut(combination({KeyShift, KeyInsert}, 3), "f2.shortcuts.default.globalpaste");
    registerShortcut(combination({KeyControl, KeyC}, 2), "f2.shortcuts.default.globalcopy");
    registerShortcut(combination({KeyControl, KeyInsert}, 2), "f2.shortcuts.default.globalcopy");
    registerShortcut(combination({KeyControl, KeyX}, 2), "f2.shortcuts.default.globalcut");
    registerShortcut(combination({KeyControl, KeyZ}, 2), "f2.shortcuts.default.globalundo");
    registerShortcut(combination({KeyControl, KeyShift, KeyZ}, 2), "f2.shortcuts.default.globalundo");
    registerShortcut(combination({KeyControl, KeyY}, 2), "f2.shortcuts.default.globalredo");
}

InputState& InputState::instance() {
    static InputState* state = new InputState();
    return *state;
}

std::int32_t InputState::keyCodeFromPlatformKey(platform::Key key) {
    using K = platform::Key;
    switch (key) {
    case K::Escape:
        return KeyEscape;
    case K::LeftAlt:
    case K::RightAlt:
        return KeyAlt;
    case K::LeftControl:
    case K::RightControl:
        return KeyControl;
    case K::Enter:
    case K::KeypadEnter:
        return KeyEnter;
    case K::LeftShift:
    case K::RightShift:
        return KeyShift;
    case K::Space:
        return KeySpace;
    case K::Up:
        return KeyUp;
    case K::Down:
        return KeyDown;
    case K::Left:
        return KeyLeft;
    case K::Right:
        return KeyRight;
    case K::Home:
        return KeyHome;
    case K::End:
        return KeyEnd;
    case K::PageUp:
        return KeyPageUp;
    case K::PageDown:
        return KeyPageDown;
    case K::Backspace:
        return KeyBackspace;
    case K::Delete:
        return KeyDelete;
    case K::Tab:
        return KeyTab;
    case K::Insert:
        return KeyInsert;
    case K::LeftSuper:
    case K::RightSuper:
        return KeySuper;
    case K::KeypadMinus:
        return KeyPadMinus;
    case K::Minus:
        return KeyMinus;
    case K::KeypadPlus:
        return KeyPadPlus;
    case K::Equals:
        return KeyPlus;
    case K::KeypadDivide:
        return KeyPadDivide;
    case K::KeypadMultiply:
        return KeyPadMultiply;
    case K::A:
        return KeyA;
    case K::V:
        return KeyV;
    case K::C:
        return KeyC;
    case K::X:
        return KeyX;
    case K::Z:
        return KeyZ;
    case K::Y:
        return KeyY;
    case K::O:
        return KeyO;
    case K::F:
        return KeyF;
    case K::I:
        return KeyI;
    case K::W:
        return KeyW;
    case K::Digit0:
        return KeyDigit0;
    default:
        break;
    }
    if (key >= K::Digit1 && key <= K::Digit9)
        return KeyDigit1 + (static_cast<std::int32_t>(key) - static_cast<std::int32_t>(K::Digit1));
    if (key >= K::F1 && key <= K::F12)
        return KeyF1 + (static_cast<std::int32_t>(key) - static_cast<std::int32_t>(K::F1));
    return KeyUnknown;
}

std::uint16_t InputState::lockKeyState(int which) {
    return platform::lockKeyState(which);
}

void InputState::pushEvent(Event event) {
    const std::int64_t now = steadyNowNs();
    if (event.timeNs == 0)
        event.timeNs = now;
    (m_processing ? m_lateQueue : m_queue).push_back(event);
    m_lastInputTime = now;
}

void InputState::copyPendingEvents(std::vector<Event>& out) const {
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    out.insert(out.end(), m_lateQueue.begin(), m_lateQueue.end());
}

std::int64_t InputState::idleTime() const {
    return steadyNowNs() - m_lastInputTime;
}

std::pair<float, float> InputState::secondPointerPosition() const {
    if (m_rawPointers.size() < 2)
        return {0.0f, 0.0f};
    return {m_rawPointers[1].x, m_rawPointers[1].y};
}

void InputState::pushKey(std::int32_t code, bool pressed, std::int64_t timeNs) {
    Event event;
    event.kind = Event::KeyEvent;
    event.code = code;
    event.b = pressed ? 1.0f : 0.0f;
    event.timeNs = timeNs;
    pushEvent(event);
}

void InputState::pushCharacter(std::uint32_t character, std::int64_t timeNs) {
    Event event;
    event.kind = Event::Character;
    event.code = static_cast<std::int32_t>(character);
    event.timeNs = timeNs;
    pushEvent(event);
}

void InputState::pushPointer(float x, float y, std::int32_t index, bool dispatch) {
    Event event;
    event.kind = Event::Position;
    event.a = x;
    event.b = y;
    event.pointerIndex = index;
    event.dispatch = dispatch;
    pushEvent(event);
}

void InputState::pushWheel(float delta) {
    Event event;
    event.kind = Event::Wheel;
    event.a = delta;
    pushEvent(event);
}

void InputState::pushButton(std::int32_t code, bool pressed) {
    Event event;
    event.kind = Event::ButtonEvent;
    event.code = code;
    event.b = pressed ? 0.0f : 1.0f;
    pushEvent(event);
}

bool InputState::isKeyHeld(std::int32_t code) const {
    return std::find(m_pressedKeys.begin(), m_pressedKeys.end(), code) != m_pressedKeys.end();
}

UIElement* InputState::keyboardTarget() {
    return m_targetQuery ? m_targetQuery() : UIElement::focusedElement();
}

void InputState::dispatch(float x, float y, int kind, int index) {
    if (m_dispatcher)
        m_dispatcher(x, y, kind, index);
}

bool InputState::isButtonHeld(std::int32_t code) const {
    return std::find(m_pressedButtons.begin(), m_pressedButtons.end(), code) != m_pressedButtons.end();
}

void InputState::processPosition(const Event& event) {
    auto index = static_cast<std::size_t>(std::max(0, event.pointerIndex));
    if (m_touchEmulation && isButtonHeld(3))
        index = 1;
    if (!m_touchEmulation || m_primaryDown) {
        if (m_pointers.size() < index + 1)
            m_pointers.resize(index + 1);
        float x = event.a;
        float y = event.b;
        if (const MVScreen* screen = MVScreen::instance(); screen->m_rotation == 1) {
            const float unrotatedWidth = static_cast<float>(screen->m_targetWidth);
            x = event.b;
            y = unrotatedWidth - event.a;
        }
        m_pointers[index] = {x, y, event.dispatch};
        if (event.dispatch)
            dispatch(x, y, index == 0 && m_primaryDown ? 2 : 4, static_cast<int>(index));
    }
    if (m_touchEmulation) {
        if (m_rawPointers.size() < index + 1)
            m_rawPointers.resize(index + 1);
        m_rawPointers[index] = {event.a, event.b, event.dispatch};
    }
}

void InputState::processButton(const Event& event) {
    std::int32_t code = event.code;
    const bool altHeld = isKeyHeld(KeyAlt);
    if (m_touchEmulation && altHeld)
        code = 3;
    const auto index = static_cast<std::size_t>(code - 2 >= 0 && code - 2 <= 4 ? code - 2 : 0);
    if (m_pointers.size() < index + 1)
        m_pointers.resize(index + 1);
    bool pressed = event.b == 0.0f;
    if (m_touchEmulation) {
        if (m_rawPointers.size() < index + 1)
            m_rawPointers.resize(index + 1);
        m_pointers[index] = m_rawPointers[index];
        const PointerPoint point = m_pointers[index];
        dispatch(point.x, point.y, index == 0 && m_primaryDown ? 2 : 4, static_cast<int>(index));
        if (altHeld && pressed)
            m_secondFinger = !m_secondFinger;
        // The emulated second finger stays down between the clicks that put it down and lift it.
        if (code == 3)
            pressed = m_secondFinger;
    }
    if (pressed && !isButtonHeld(code))
        m_pressedButtons.push_back(code);
    else if (!pressed)
        std::erase(m_pressedButtons, code);
    if (index == 0)
        m_primaryDown = pressed;
    // The buttons' state changes after the dispatch: a press sees no button held yet, a release still
    // sees its button held.
    const PointerPoint point = m_pointers[index];
    dispatch(point.x, point.y, pressed ? 0 : 1, static_cast<int>(index));
    if (!m_touchEmulation && code >= ButtonLeft && code <= ButtonMiddle)
        m_mouseButtons[code - ButtonLeft] = pressed;
}

void InputState::processEvents(std::size_t maxCount) {
    m_processing = true;
    const std::size_t n = std::min(maxCount, m_queue.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Event event = m_queue[i];
        UIElement* target = keyboardTarget();
        const ElementRef targetRef = target ? target->ref() : ElementRef();
        switch (event.kind) {
        case Event::Position:
            processPosition(event);
            break;
        case Event::KeyEvent: {
            const std::int32_t code = event.code;
            if (event.b == 1.0f) {
                if (!isKeyHeld(code)) {
                    matchShortcut(4, target, 0, event.timeNs);
                    m_pressedKeys.push_back(code);
                    matchShortcut(isModifier(code) ? 1 : 2, target, 3, event.timeNs);
                } else {
                    matchShortcut(3, target, 0, event.timeNs);
                }
                // Also when a shortcut fired: the focused element still hears its key.
                UIElement* current = keyboardTarget();
                if (current && current == targetRef.get())
                    current->onKeyPress(code);
            } else if (event.b == 0.0f) {
                if (isKeyHeld(code)) {
                    matchShortcut(4, target, 0, event.timeNs);
                    std::erase(m_pressedKeys, code);
                }
                UIElement* current = keyboardTarget();
                if (current && current == targetRef.get())
                    current->onKeyUp(code);
            }
            break;
        }
        case Event::Character:
            // The character a shortcut's keystroke makes right after it fired is dropped.
            if (event.timeNs - m_lastShortcutTime > 1'000'000 && target)
                target->onCharInput(static_cast<std::uint32_t>(event.code));
            m_lastShortcutTime = 0;
            break;
        case Event::Wheel:
            MVTouchState::instance()->m_wheelDelta = event.a;
            dispatch(m_pointers[0].x, m_pointers[0].y, 5, 0);
            break;
        case Event::ButtonEvent:
            processButton(event);
            break;
        }
    }
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(n));
    m_queue.insert(m_queue.end(), m_lateQueue.begin(), m_lateQueue.end());
    m_lateQueue.clear();
    m_processing = false;
}

bool InputState::registerShortcut(Shortcut shortcut, const std::string& name) {
    return m_shortcuts.emplace(shortcut, name).second;
}

void InputState::setShortcutEnabled(const std::string& name, bool enabled) {
    if (enabled)
        m_disabledNames.erase(name);
    else
        m_disabledNames.insert(name);
}

bool InputState::matchShortcut(int phase, UIElement* element, int alternative, std::int64_t timeNs) {
    if (!m_shortcutsEnabled || m_pressedKeys.empty() || m_pressedKeys.size() > 3)
        return false;
    std::int32_t keys[3] = {0, 0, 0};
    for (std::size_t i = 0; i < m_pressedKeys.size(); ++i)
        keys[i] = m_pressedKeys[i];
    std::sort(keys, keys + 3, std::greater<>());
    if (keys[0] == 0 || keys[0] == 1 || keys[1] == 1 || keys[2] == 1)
        return false;
    const std::int32_t kinds = element ? element->shortcutMask() : -1;
    const std::string* name = nullptr;
    for (const auto& [shortcut, shortcutName] : m_shortcuts) {
        if (shortcut.keys[0] == keys[0] && shortcut.keys[1] == keys[1] && shortcut.keys[2] == keys[2] &&
            (shortcut.mask & kinds) != 0 && (shortcut.mode == phase || shortcut.mode == alternative))
            name = &shortcutName;
    }
    if (!name || m_disabledNames.count(*name))
        return false;
    const auto handler = handlers.find(*name);
    if (handler == handlers.end() || !handler->second)
        return false;
    const bool handled = handler->second();
    if (handled)
        m_lastShortcutTime = timeNs;
    return handled;
}

void InputState::resetForTesting() {
    m_queue.clear();
    m_lateQueue.clear();
    m_pressedKeys.clear();
    m_pressedButtons.clear();
    m_pointers.assign(1, PointerPoint{});
    m_rawPointers.clear();
    m_primaryDown = false;
    m_secondFinger = false;
    m_touchEmulation = false;
    m_mouseButtons[0] = m_mouseButtons[1] = m_mouseButtons[2] = false;
    m_lastShortcutTime = 0;
}

} // namespace F2
