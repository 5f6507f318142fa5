#pragma once

#include "engine/platform/IPlatformWindow.h"

#include <deque>
#include <string>
#include <vector>

namespace F2::platform {

// A window for tests: nothing on the screen, a fixed size unless told
// otherwise, events injected by the test, and every call written down as a
// short text ("show", "setFullScreen 1", "setTextInputRect 1,2,3,4", ...).
class RecordingWindow : public IPlatformWindow {
public:
    explicit RecordingWindow(WindowSize size = {1280, 800});

    // Queues an event for pollEvent(); its windowId and, when 0, its time are filled in.
    void pushEvent(PlatformEvent event);
    // Changes the size and queues the Resize event a real window would send.
    void resizeForTesting(WindowSize size);
    void setMinimizedForTesting(bool minimized) { m_minimized = minimized; }
    void setActiveForTesting(bool active) { m_active = active; }
    void setDpiScaleForTesting(float scale) { m_dpiScale = scale; }
    // Makes setFullScreen() fail like a refusing system.
    void setFullScreenFailsForTesting(bool fails) { m_fullScreenFails = fails; }

    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    bool isShown() const { return m_shown; }
    const std::string& title() const { return m_title; }
    const WindowRect& textInputRect() const { return m_textInputRect; }
    std::size_t pendingEvents() const { return m_events.size(); }

    void show() override;
    void hide() override;
    void setTitle(const std::string& title) override;
    void bringToFront() override;
    void requestClose() override;
    WindowSize size() const override { return m_size; }
    WindowSize drawableSize() const override;
    WindowRect geometry() const override { return m_geometry; }
    void setGeometry(const WindowRect& rect) override;
    float dpiScale() const override { return m_dpiScale; }
    bool isMinimized() const override { return m_minimized; }
    bool isMaximized() const override { return false; }
    bool isActive() const override { return m_active; }
    bool isFullScreen() const override { return m_fullScreen; }
    bool setFullScreen(bool on) override;
    void setTextInputRect(const WindowRect& rect) override;
    void startTextInput() override;
    void stopTextInput() override;
    bool isTextInputActive() const override { return m_textInput; }
    bool pollEvent(PlatformEvent& event) override;
    bool waitEvent(PlatformEvent& event, int timeoutMs) override;
    std::uint32_t windowId() const override { return 1; }

private:
    std::vector<std::string> m_calls;
    std::deque<PlatformEvent> m_events;
    WindowSize m_size;
    WindowRect m_geometry;
    WindowRect m_textInputRect;
    std::string m_title;
    float m_dpiScale = 1.0f;
    bool m_shown = false;
    bool m_minimized = false;
    bool m_active = true;
    bool m_fullScreen = false;
    bool m_fullScreenFails = false;
    bool m_textInput = true;
};

} // namespace F2::platform
