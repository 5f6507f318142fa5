#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace F2 {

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
};

// Process-wide switches of the element layer's developer aids.
struct UIDebugSwitches {
    // The developer switch of the command line.
    static bool& developerMode();
    // The overlay switch of the automation tools.
    static bool& automationOverlay();
};

} // namespace F2
