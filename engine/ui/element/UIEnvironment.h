#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace F2 {

class MVPlatformIME;

// What the element layer needs of the application core, which sits above it: the clocks, delayed tasks,
// the clipboard, the cursor and the click sounds. The core installs its own while it lives; tests install
// one whose clock they drive. Without one installed a built-in environment answers with the system clocks
// and runs nothing later. Main thread only.
class UIEnvironment {
public:
    virtual ~UIEnvironment() = default;

    // The installed environment, else the built-in one.
    static UIEnvironment& current();
    // Installs `environment` (null: the built-in one again).
    static void setCurrent(UIEnvironment* environment);
    // Removes `environment` only while it is the installed one.
    static void clearCurrent(UIEnvironment* environment);

    // Milliseconds of the application clock (animations, kinetic scrolling, click sequences).
    virtual std::int64_t elapsedMs() = 0;
    // The wall clock in 100-nanosecond ticks (property transitions, tooltip times).
    virtual std::int64_t wallTicks() = 0;
    // The last frame's duration in nanoseconds.
    virtual std::int64_t frameDurationNs() = 0;
    // Runs the task on the main thread once the delay has passed (0: the next frame).
    virtual void postDelayed(std::function<void()> task, std::int64_t delayMs) = 0;
    virtual void setClipboardText(const std::string& utf8) = 0;
    // Cursor ids 0 "default" ... 8 "not-allowed".
    virtual void setCursorId(int id) = 0;
    virtual int cursorId() = 0;
    virtual void playSound(const std::string& name) = 0;

    // --- Text input. The defaults stand for a core without a window: an empty clipboard, an active window,
    // no input method and no on-screen keyboard.
    // UTF-8 text; empty when the clipboard holds none.
    virtual std::string clipboardText() { return {}; }
    // The clipboard bitmap's pixel bytes; empty when there is none.
    virtual std::vector<std::uint8_t> clipboardImage() { return {}; }
    // Whether the window showing the point (window coordinates) is the system's active window.
    virtual bool isWindowActive(float /*x*/, float /*y*/) { return true; }
    // Of lock key 0 Caps Lock, 1 Scroll Lock, 2 Num Lock: bit 0 toggled on, 0x8000 held down; the keyboard's
    // state unless overridden.
    virtual std::uint16_t lockKeyState(int which);
    // The platform's text input (typed text, the system input method) while a text box has the focus.
    virtual void startTextInput() {}
    virtual void stopTextInput() {}
    // The focused text box's keyboard kind (0 text, 1 password, 2 e-mail, 3 numeric) and its rectangle in
    // window coordinates, where input method windows and the on-screen keyboard keep clear of it.
    virtual void setTextInputKind(int) {}
    virtual void setTextInputRect(float, float, float, float) {}
    // The on-screen keyboard (the "virtual-keyboard" switch).
    virtual bool isVirtualKeyboardMode() { return false; }
    virtual bool isVirtualKeyboardShown() { return false; }
    // Sliding in or out, so still partly on the screen.
    virtual bool isVirtualKeyboardSliding() { return false; }
    // Shows (with the keyboard kind) or hides the keyboard; the connection of the keyboard's input method,
    // null when there is none.
    virtual MVPlatformIME* showVirtualKeyboard(bool /*show*/, const std::string& /*text*/,
                                               std::uint32_t /*selectionStart*/,
                                               std::uint32_t /*selectionEnd*/, bool /*multiLine*/,
                                               int /*kind*/) {
        return nullptr;
    }
    // The automation tools' guided mode, in which nothing opens the on-screen keyboard.
    virtual bool isGuidedMode() { return false; }
};

// Process-wide switches of the element layer's developer aids.
struct UIDebugSwitches {
    // The developer switch of the command line.
    static bool& developerMode();
    // The overlay switch of the automation tools.
    static bool& automationOverlay();
};

} // namespace F2
