#pragma once

namespace F2::renderer::api {

// A native window of the program other than its main window (WindowsManager keeps them with the rectangle
// each covers).
class ISystemWindow {
public:
    virtual ~ISystemWindow() = default;

    // The window is the system's active window.
    virtual bool isActive() = 0;
    virtual bool isMinimised() = 0;
    // The display scale of the window.
    virtual float scaleFactor() = 0;
};

} // namespace F2::renderer::api
