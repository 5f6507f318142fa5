#pragma once

#include "engine/platform/PlatformEvent.h"

#include <cstdint>
#include <string>

namespace F2::platform {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowConfig {
    // Any position equal to kCentered puts the window in the middle of the screen.
    static constexpr int kCentered = INT32_MIN;

    std::string title;
    int x = kCentered;
    int y = kCentered;
    int width = 1280;
    int height = 800;
    bool fullScreen = false;
    bool maximized = false;
    bool resizable = true;
    // Created hidden; show() makes it visible once the first frame can be drawn.
    bool hidden = true;
    // Asks for a window that an OpenGL 3.3 core context can be made current on.
    bool openGL = false;
};

// The program's main window as the rest of the engine sees it. All calls are
// made on the main thread.
class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Raises the window above the others and gives it the keyboard focus.
    virtual void bringToFront() = 0;
    // Queues a CloseRequest event for this window, as if the user had closed it.
    virtual void requestClose() = 0;

    // Size in window units; the drawable size is in pixels and differs on high-density screens.
    virtual WindowSize size() const = 0;
    virtual WindowSize drawableSize() const = 0;
    // Position and size of the window while neither minimised nor full screen.
    virtual WindowRect geometry() const = 0;
    virtual void setGeometry(const WindowRect& rect) = 0;
    // Pixels per window unit times the screen's density relative to 96 dots per inch; 1 on a plain screen.
    virtual float dpiScale() const = 0;

    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isActive() const = 0;
    virtual bool isFullScreen() const = 0;
    // Covers the screen the window is on, or brings back the window as it was
    // (maximised again when it was). Returns false, logged, when the system refuses.
    virtual bool setFullScreen(bool on) = 0;

    // Text input (TextInput events, the input method) is on when the window opens.
    // Where the input method shows its candidate list, in window units.
    virtual void setTextInputRect(const WindowRect& rect) = 0;
    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
    virtual bool isTextInputActive() const = 0;

    // Takes the next waiting event. Returns false when none is waiting.
    virtual bool pollEvent(PlatformEvent& event) = 0;
    // Like pollEvent but waits up to timeoutMs for an event (used to idle while minimised).
    virtual bool waitEvent(PlatformEvent& event, int timeoutMs) = 0;

    // The system's identifier of this window, as carried in PlatformEvent::windowId.
    virtual std::uint32_t windowId() const = 0;
};

} // namespace F2::platform
