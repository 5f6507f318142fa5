#include "engine/ui/widgets/InputState.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/ui/element/UIElement.h"

#include <algorithm>

namespace F2 {

namespace {

InputState::Shortcut combination(std::initializer_list<std::int32_t> keys, std::int32_t mode) {
    InputState::Shortcut shortcut;
    std::vector<std::int32_t> sorted(keys);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (std::size_t i = 0; i < sorted.size() && i < 3; ++i)
        shortcut.keys[i] = sorted[i];
    shortcut.mode = mode;
    return shortcut;
}

} // namespace

InputState::InputState()
    : m_pointers(1) {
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

void InputState::pushEvent(const Event& event) {
    (m_processing ? m_lateQueue : m_queue).push_back(event);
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

void InputState::processEvents(std::size_t maxCount) {
    m_processing = true;
    const std::size_t n = std::min(maxCount, m_queue.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Event event = m_queue[i];
        UIElement* target = keyboardTarget();
        const ElementRef targetRef = target ? target->ref() : ElementRef();
        switch (event.kind) {
        case Event::Position: {
            const auto index = static_cast<std::size_t>(std::max(0, event.pointerIndex));
            if (m_pointers.size() < index + 1)
                m_pointers.resize(index + 1);
            m_pointers[index] = {event.a, event.b, event.dispatch};
            if (event.dispatch)
                dispatch(event.a, event.b, index == 0 && m_primaryDown ? 2 : 4, static_cast<int>(index));
            break;
        }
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
                UIElement* current = keyboardTarget();
                if (current && current == targetRef.get())
                    current->onKeyPress(code);
            } else if (event.b == 0.0f) {
                if (isKeyHeld(code)) {
                    matchShortcut(4, target, 0, event.timeNs);
                    m_pressedKeys.erase(std::remove(m_pressedKeys.begin(), m_pressedKeys.end(), code),
                                        m_pressedKeys.end());
                }
            }
            break;
        }
        case Event::Character:
            if (event.timeNs - m_lastShortcutTime > 1'000'000 && target)
                target->onCharInput(static_cast<std::uint32_t>(event.code));
            m_lastShortcutTime = 0;
            break;
        case Event::Wheel:
            MVTouchState::instance()->m_wheelDelta = event.a;
            dispatch(m_pointers[0].x, m_pointers[0].y, 5, 0);
            break;
        case Event::ButtonEvent: {
            const std::int32_t code = event.code;
            const bool pressed = event.b == 0.0f;
            const int index = code - 2 >= 0 && code - 2 <= 4 ? code - 2 : 0;
            if (m_pointers.size() < static_cast<std::size_t>(index) + 1)
                m_pointers.resize(static_cast<std::size_t>(index) + 1);
            const bool held =
                std::find(m_pressedButtons.begin(), m_pressedButtons.end(), code) != m_pressedButtons.end();
            if (pressed && !held)
                m_pressedButtons.push_back(code);
            else if (!pressed)
                m_pressedButtons.erase(std::remove(m_pressedButtons.begin(), m_pressedButtons.end(), code),
                                       m_pressedButtons.end());
            if (index == 0)
                m_primaryDown = pressed;
            // The buttons' state changes after the dispatch: a press sees no button held yet, a release still
            // sees its button held.
            const auto point = m_pointers[static_cast<std::size_t>(index)];
            dispatch(point.x, point.y, pressed ? 0 : 1, index);
            if (code >= ButtonLeft && code <= ButtonMiddle)
                m_mouseButtons[code - ButtonLeft] = pressed;
            break;
        }
        }
    }
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(n));
    m_queue.insert(m_queue.end(), m_lateQueue.begin(), m_lateQueue.end());
    m_lateQueue.clear();
    m_processing = false;
}

bool InputState::registerShortcut(Shortcut shortcut, const std::string& name) {
    for (const auto& entry : m_shortcuts) {
        if (entry.first == shortcut)
            return false;
    }
    m_shortcuts.emplace_back(shortcut, name);
    return true;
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
    const std::int32_t kinds = -1;
    (void)element;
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
    m_primaryDown = false;
    m_mouseButtons[0] = m_mouseButtons[1] = m_mouseButtons[2] = false;
    m_lastShortcutTime = 0;
}

} // namespace F2
