#pragma once

#include <cstdint>
#include <string>

namespace F2::platform {

// Keys by meaning, independent of any window system. Letters follow the
// active layout where it has Latin letters and the physical position otherwise,
// so that shortcuts such as Control+Z work on every layout.
enum class Key : std::uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    Escape,
    Enter,
    Tab,
    Backspace,
    Space,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
    Grave,
    CapsLock,
    ScrollLock,
    NumLock,
    PrintScreen,
    Pause,
    Menu,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftSuper,
    RightSuper,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadDecimal,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
};

// Bit set of the modifier and lock keys held when an event was made.
enum KeyModifier : std::uint16_t {
    ModNone = 0,
    ModShift = 1 << 0,
    ModControl = 1 << 1,
    ModAlt = 1 << 2,
    ModSuper = 1 << 3,
    ModCapsLock = 1 << 4,
    ModNumLock = 1 << 5,
    ModScrollLock = 1 << 6,
};

enum class PointerButton : std::uint8_t { None = 0, Left, Right, Middle, X1, X2 };

enum class PlatformEventKind : std::uint8_t {
    None = 0,
    KeyDown,      // key, modifiers, repeat
    KeyUp,        // key, modifiers
    TextInput,    // text (UTF-8)
    TextEditing,  // text (UTF-8, composition not yet committed), cursor in x
    PointerMove,  // x, y
    PointerDown,  // x, y, button, clicks
    PointerUp,    // x, y, button
    Wheel,        // x, y (pointer position), wheelX, wheelY (notches, positive: away from the user / right)
    TouchDown,    // x, y, fingerId
    TouchMove,    // x, y, fingerId
    TouchUp,      // x, y, fingerId
    PointerEnter, // the pointer entered the window
    PointerLeave, // the pointer left the window
    Resize,       // width, height (window units)
    Moved,        // x, y (screen position of the window)
    FocusGained,
    FocusLost,
    Minimized,
    Maximized,
    Restored,
    Exposed,      // the window content must be drawn again
    DropBegin,    // a drop onto the window begins; its files or text follow
    FileDrop,     // text: UTF-8 path of one dropped file
    TextDrop,     // text: UTF-8 text dropped instead of files
    DropComplete, // the drop that began has delivered everything
    CloseRequest, // the user or the program asked the window to close
    Quit,         // the session asked the program to end
};

// One input or window event. Positions are in window units (multiply by the
// window's dpiScale() for pixels of the drawable). Only the fields named for a
// kind carry meaning.
struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::None;
    std::int64_t timeNs = 0; // steady-clock time of creation
    std::uint32_t windowId = 0;
    Key key = Key::Unknown;
    std::uint16_t modifiers = ModNone;
    bool repeat = false;
    PointerButton button = PointerButton::None;
    std::uint8_t clicks = 0;
    float x = 0.0f;
    float y = 0.0f;
    float wheelX = 0.0f;
    float wheelY = 0.0f;
    std::int64_t fingerId = 0;
    int width = 0;
    int height = 0;
    std::string text;
};

// Steady-clock reading in nanoseconds, the time base of PlatformEvent::timeNs.
std::int64_t steadyNowNs();

} // namespace F2::platform
