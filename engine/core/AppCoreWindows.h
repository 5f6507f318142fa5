#pragma once

#include "engine/base/Signal.h"
#include "engine/core/AppCore.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/platform/IPlatformWindow.h"
#include "engine/platform/PlatformEvent.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace F2 {

namespace platform {
class CDropTarget;
class CursorController;
class IClipboard;
class ICursor;
} // namespace platform

// The application core of this platform: the platform operations over engine/platform (window,
// cursor, clipboard, folders, processes) and the frame loop of AppCoreCommon.
class AppCoreWindows : public AppCoreCommon, public AppCore {
public:
    // Creates the resource manager over this core's embedded pack.
    AppCoreWindows();
    ~AppCoreWindows() override;

    // The process's core when it is this platform's.
    static AppCoreWindows* instance();
    AppCore* platform() override { return this; }
    ResourceManager& resourceManagerRef() { return *m_resourceManager; }

    // Opens the main window (SDL). False, logged, when the system gives none.
    bool openWindow(const platform::WindowConfig& config);
    // Takes a window made elsewhere (a recording window in tests), with its cursor and clipboard.
    void setWindow(std::unique_ptr<platform::IPlatformWindow> window,
                   std::unique_ptr<platform::ICursor> cursor,
                   std::unique_ptr<platform::IClipboard> clipboard);
    // Releases the renderer first, since its swap chain draws into the window.
    void closeWindow();
    platform::IPlatformWindow* window() const { return m_window.get(); }
    bool isWindowActive() const;
    // The main window is minimised, and so is every registered secondary window.
    bool isMinimised() const;
    // Whether the window lost what it showed (uncovered, restored) since the last call: a frame that draws
    // nothing new presents the held one again then.
    bool takeWindowExposed() { return std::exchange(m_windowExposed, false); }

    // Makes a swap chain of one back-end for a window; the program registers those it links in.
    using SwapChainFactory =
        std::function<std::unique_ptr<renderer::api::ISwapChain>(platform::IPlatformWindow* window)>;
    void setSwapChainFactories(SwapChainFactory direct3D11, SwapChainFactory direct3D9) {
        m_direct3D11 = std::move(direct3D11);
        m_direct3D9 = std::move(direct3D9);
    }
    // Direct3D 11 unless "use-d3d9" is set, then Direct3D 9 when that fails; null when neither works.
    renderer::api::ISwapChain* createSwapChain(const renderer::api::SwapChainSettings& settings) override;

    // Creates the data folder when missing; false, logged, when it cannot be made or written.
    bool ensureDataFolder();

    // AppCore
    std::string tempFolder() const override;
    std::string dataFolder() const override;
    std::string readDataFile(const std::string& name) const override;
    bool writeDataFile(const std::string& name, std::string_view bytes) override;
    std::shared_ptr<MVDataSource> openDataFile(const std::string& name) const override;
    void setCursorKind(int kind) override;
    int cursorKind() const override;
    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    void bringToFront() override;
    void openUrl(const std::string& address) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& utf8) override;
    platform::IPlatformWindow* mainWindow() const override { return m_window.get(); }
    std::vector<std::uint8_t> randomBytes(std::size_t count) const override;
    bool hasPackEntry(std::string_view name) const override;
    std::shared_ptr<MVDataSource> openPackEntry(std::string_view name) const override;
    std::string packEntryMd5(std::string_view name) const override;

    // The program folder's relauncher does not exist on this platform: the relaunch is logged as not
    // started. Answers whether a relauncher was started.
    bool relaunch(const std::string& text);
    // The relauncher's command line: pid, the quoted program path, the quoted "x,y,w,h" window
    // rectangle and, when not empty, the text.
    std::string relaunchCommandLine(const std::string& text) const;

    std::string installerPackageUrl() const { return F2::installerPackageUrl(); }

    // After every change of full-screen mode, with the new state.
    signal<void(bool)> fullScreenSignal;
    // After the window's size changed, with the new width and height.
    signal<void(float, float)> sizeSignal;

    void pumpEvents() override;

protected:
    void processInput() override;

private:
    void handleWindowEvent(const platform::PlatformEvent& event);

    std::unique_ptr<ResourceManager> m_resourceManager;
    std::unique_ptr<platform::IPlatformWindow> m_window;
    std::unique_ptr<platform::ICursor> m_cursor;
    std::unique_ptr<platform::CursorController> m_cursorController;
    std::unique_ptr<platform::IClipboard> m_clipboard;
    // The window's target for files dropped from the desktop, while the window is open.
    std::unique_ptr<platform::CDropTarget> m_dropTarget;
    SwapChainFactory m_direct3D11;
    SwapChainFactory m_direct3D9;
    std::deque<platform::PlatformEvent> m_events;
    platform::WindowSize m_lastSize;
    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    int m_requestedCursor = 0;
    bool m_fullScreen = false;
    bool m_windowExposed = false;
};

} // namespace F2
