#pragma once

#include "engine/platform/IPlatformWindow.h"

#include <deque>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace F2::platform {

// The main window on SDL2. SDL keeps one event queue for the whole program:
// pollEvent() hands out the events of every window, each with its windowId.
class SdlWindow : public IPlatformWindow {
public:
    // Null, logged, when the video system or the window cannot be created.
    static std::unique_ptr<SdlWindow> create(const WindowConfig& config);
    ~SdlWindow() override;

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // For the renderer, which makes its OpenGL context on this window.
    SDL_Window* sdlWindow() const { return m_window; }

    void show() override;
    void hide() override;
    void setTitle(const std::string& title) override;
    void bringToFront() override;
    void requestClose() override;
    WindowSize size() const override;
    WindowSize drawableSize() const override;
    WindowRect geometry() const override;
    void setGeometry(const WindowRect& rect) override;
    float dpiScale() const override;
    bool isMinimized() const override;
    bool isMaximized() const override;
    bool isActive() const override;
    bool isFullScreen() const override;
    bool setFullScreen(bool on) override;
    void setTextInputRect(const WindowRect& rect) override;
    void startTextInput() override;
    void stopTextInput() override;
    bool isTextInputActive() const override;
    bool pollEvent(PlatformEvent& event) override;
    bool waitEvent(PlatformEvent& event, int timeoutMs) override;
    std::uint32_t windowId() const override { return m_windowId; }

    // Turns one SDL event into ours. Some SDL events become none, some
    // (a wheel with a pointer position) become one; false when none.
    bool convert(const SDL_Event& in, PlatformEvent& out);

private:
    explicit SdlWindow(SDL_Window* window);
    bool takeConverted(PlatformEvent& event);

    SDL_Window* m_window = nullptr;
    std::uint32_t m_windowId = 0;
    WindowRect m_windowed;
    WindowSize m_lastSize;
    bool m_restoreMaximized = false;
    std::deque<PlatformEvent> m_pending;
};

} // namespace F2::platform
