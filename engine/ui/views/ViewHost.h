#pragma once

#include <functional>

namespace F2 {

namespace renderer::api {
class IDevice;
class IFramebuffer;
} // namespace renderer::api

// What the views, the window registry and the frame capture need of the application core, which sits above
// them. The core fills these while it lives; an unset entry does nothing (or answers false or none).
struct ViewHost {
    struct FrameTarget {
        renderer::api::IFramebuffer* target = nullptr;
        renderer::api::IDevice* device = nullptr;
    };

    // Connects a callable to the core's next-frame signal: it runs once, at the next emission. Main thread.
    std::function<void(std::function<void()>)> runOnNextFrame;
    // Hands a callable to the UI thread, which runs it once; from any thread.
    std::function<void(std::function<void()>)> runOnUiThread;
    // The on-screen keyboard: shown, and hiding it.
    std::function<bool()> isVirtualKeyboardShown;
    std::function<void()> hideVirtualKeyboard;
    // The render target the last frame was drawn into, with its device.
    std::function<FrameTarget()> currentFrame;
    // The application's popups of every priority, and the mobile-web screens laid out again.
    std::function<void()> hideAllPopups;
    std::function<void()> relayoutMobileScreens;

    // The process's host. Main thread, except runOnUiThread once set.
    static ViewHost& current();

    void nextFrame(std::function<void()> callback) const {
        if (runOnNextFrame)
            runOnNextFrame(std::move(callback));
    }
    void hideKeyboardIfShown() const {
        if (isVirtualKeyboardShown && hideVirtualKeyboard && isVirtualKeyboardShown())
            hideVirtualKeyboard();
    }
};

} // namespace F2
