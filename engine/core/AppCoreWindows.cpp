#include "engine/core/AppCoreWindows.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourcePack.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/platform/CDropTarget.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/CursorController.h"
#include "engine/platform/Folders.h"
#include "engine/platform/IClipboard.h"
#include "engine/platform/ICursor.h"
#include "engine/platform/SdlClipboard.h"
#include "engine/platform/SdlCursor.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/SystemInfo.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/api/ISystemWindow.h"
#include "engine/text/UString.h"
#include "engine/ui/views/WindowsManager.h"
#include "engine/ui/widgets/InputState.h"

#include <fmt/format.h>
#include <unistd.h>

namespace F2 {

AppCoreWindows::AppCoreWindows()
    : m_resourceManager(std::make_unique<ResourceManager>(this)) {
    setResourceManagerPointer(m_resourceManager.get());
    setRequestManager(std::make_unique<core::http::curl::CurlRequestManager>());
    // Dropped and chosen files go up through the engine's network facade.
    platform::setFileUploader([](const std::string& url, const std::string& path, platform::UploadDone done,
                                 platform::UploadProgress progress) {
        MVNetwork::instance().uploadFile(url, path, std::move(done), std::move(progress));
    });
}

AppCoreWindows::~AppCoreWindows() {
    platform::setFileUploader(nullptr);
    // The application and the services may use the platform while they go.
    releaseApplication();
    releaseRequestManager();
    setMessageQueue(nullptr);
    releaseServiceRegistry();
    closeWindow();
    setResourceManagerPointer(nullptr);
}

AppCoreWindows* AppCoreWindows::instance() {
    return dynamic_cast<AppCoreWindows*>(AppCoreCommon::instance());
}

bool AppCoreWindows::openWindow(const platform::WindowConfig& config) {
    auto window = platform::SdlWindow::create(config);
    if (!window) {
        getLogger().error("Cannot open the main window");
        return false;
    }
    setWindow(std::move(window), std::make_unique<platform::SdlCursor>(),
              std::make_unique<platform::SdlClipboard>());
    return true;
}

void AppCoreWindows::setWindow(std::unique_ptr<platform::IPlatformWindow> window,
                               std::unique_ptr<platform::ICursor> cursor,
                               std::unique_ptr<platform::IClipboard> clipboard) {
    m_cursorController.reset();
    m_window = std::move(window);
    m_cursor = std::move(cursor);
    m_clipboard = std::move(clipboard);
    if (m_cursor) {
        m_cursorController = std::make_unique<platform::CursorController>(*m_cursor);
        m_cursorController->setCursor(m_requestedCursor);
    }
    if (m_window) {
        m_lastSize = m_window->size();
        m_fullScreen = m_window->isFullScreen();
        platform::registerDropTarget(m_window.get(), m_dropTarget);
    }
}

void AppCoreWindows::closeWindow() {
    platform::revokeDropTarget(m_window.get(), m_dropTarget);
    releaseRenderer();
    m_events.clear();
    m_cursorController.reset();
    m_cursor.reset();
    m_clipboard.reset();
    m_window.reset();
}

renderer::api::ISwapChain* AppCoreWindows::createSwapChain(const renderer::api::SwapChainSettings& settings) {
    platform::IPlatformWindow* window = m_window.get();
    if (!window)
        return nullptr;
    if (!useD3d9() && m_direct3D11) {
        if (std::unique_ptr<renderer::api::ISwapChain> swapChain = m_direct3D11(window)) {
            if (swapChain->init(settings))
                return swapChain.release();
        }
    }
    if (m_direct3D9) {
        if (std::unique_ptr<renderer::api::ISwapChain> swapChain = m_direct3D9(window)) {
            if (swapChain->init(settings))
                return swapChain.release();
        }
    }
    return nullptr;
}

bool AppCoreWindows::isWindowActive() const {
    return m_window && m_window->isActive();
}

bool AppCoreWindows::isMinimised() const {
    if (!m_window || !m_window->isMinimized())
        return false;
    if (const WindowsManager* registry = WindowsManager::existingInstance()) {
        for (renderer::api::ISystemWindow* window : registry->windows()) {
            if (window && !window->isMinimised())
                return false;
        }
    }
    return true;
}

bool AppCoreWindows::ensureDataFolder() {
    return platform::Folders::ensureDataFolder().has_value();
}

std::string AppCoreWindows::tempFolder() const {
    return platform::Folders::tempFolder();
}

std::string AppCoreWindows::dataFolder() const {
    return platform::Folders::dataFolder();
}

std::string AppCoreWindows::readDataFile(const std::string& name) const {
    const std::string path = appendPathComponent(dataFolder(), name);
    if (!fileExists(path)) {
        getLogger().info("loadFromDisk: File '{}' not found", name);
        return {};
    }
    const std::vector<std::uint8_t> bytes = loadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

bool AppCoreWindows::writeDataFile(const std::string& name, std::string_view bytes) {
    return saveFile(appendPathComponent(dataFolder(), name), bytes);
}

std::shared_ptr<MVDataSource> AppCoreWindows::openDataFile(const std::string& name) const {
    return std::make_shared<MVInputFileStream>(appendPathComponent(dataFolder(), name), 0,
                                               MVDataSource::kToEnd);
}

void AppCoreWindows::setCursorKind(int kind) {
    if (kind < 0 || kind >= platform::kCursorKindCount) {
        getLogger().error("Unhandled cursor type: {}", kind);
        return;
    }
    m_requestedCursor = kind;
    if (m_cursorController)
        m_cursorController->setCursor(kind);
}

int AppCoreWindows::cursorKind() const {
    return m_requestedCursor;
}

bool AppCoreWindows::isFullScreen() const {
    return m_fullScreen;
}

void AppCoreWindows::setFullScreen(bool on) {
    if (m_window && !m_window->setFullScreen(on))
        return;
    m_fullScreen = on;
    fullScreenSignal.emit(on);
}

void AppCoreWindows::bringToFront() {
    if (m_window)
        m_window->bringToFront();
}

void AppCoreWindows::openUrl(const std::string& address) {
    if (!platform::ChildProcess::openUrl(address))
        getLogger().error("Cannot open url: {}", address);
}

std::string AppCoreWindows::clipboardText() {
    return m_clipboard ? m_clipboard->text() : std::string();
}

void AppCoreWindows::setClipboardText(const std::string& utf8) {
    if (m_clipboard && !utf8.empty())
        m_clipboard->setText(utf8);
}

std::vector<std::uint8_t> AppCoreWindows::randomBytes(std::size_t count) const {
    return platform::SystemInfo::randomBytes(count);
}

bool AppCoreWindows::hasPackEntry(std::string_view name) const {
    return io::embeddedResourcePack().contains(name);
}

std::shared_ptr<MVDataSource> AppCoreWindows::openPackEntry(std::string_view name) const {
    return io::embeddedResourcePack().open(name);
}

std::string AppCoreWindows::packEntryMd5(std::string_view name) const {
    return io::embeddedResourcePack().entryMd5(name);
}

std::string AppCoreWindows::relaunchCommandLine(const std::string& text) const {
    const platform::WindowRect rect = m_window ? m_window->geometry() : platform::WindowRect{};
    std::string line =
        fmt::format("{} \"{}\" \"{},{},{},{}\"", static_cast<unsigned long>(::getpid()),
                    platform::Folders::executablePath(), rect.x, rect.y, rect.width, rect.height);
    if (!text.empty())
        line += " " + text;
    return line;
}

bool AppCoreWindows::relaunch(const std::string& text) {
    getLogger().error("Cannot start relauncher: {}", relaunchCommandLine(text));
    return false;
}

void AppCoreWindows::pumpEvents() {
    if (!m_window)
        return;
    platform::PlatformEvent event;
    while (m_window->pollEvent(event)) {
        if (event.kind == platform::PlatformEventKind::CloseRequest ||
            event.kind == platform::PlatformEventKind::Quit) {
            getLogger().info("Close requested");
            requestExit();
            continue;
        }
        m_events.push_back(std::move(event));
        event = {};
    }
}

void AppCoreWindows::processInput() {
    while (!m_events.empty()) {
        const platform::PlatformEvent event = std::move(m_events.front());
        m_events.pop_front();
        handleWindowEvent(event);
    }
    if (m_cursorController)
        m_cursorController->update();
}

void AppCoreWindows::handleWindowEvent(const platform::PlatformEvent& event) {
    using Kind = platform::PlatformEventKind;
    switch (event.kind) {
    case Kind::Resize: {
        const platform::WindowSize size{event.width, event.height};
        if (size == m_lastSize)
            break;
        m_lastSize = size;
        if (MVMessageQueueImpl* queue = messageQueue())
            queue->post<EventResize>();
        sizeSignal.emit(static_cast<float>(size.width), static_cast<float>(size.height));
        break;
    }
    case Kind::PointerMove:
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::Wheel: {
        m_pointerX = event.x;
        m_pointerY = event.y;
        InputState& input = InputState::instance();
        // Window units to the drawing's logical units.
        const float scale = (m_window ? m_window->dpiScale() : 1.0f) * MVScreen::instance()->m_scale;
        const float x = event.x * scale;
        const float y = event.y * scale;
        if (event.kind == Kind::PointerMove) {
            input.pushPointer(x, y, 0, true);
        } else if (event.kind == Kind::Wheel) {
            input.pushPointer(x, y, 0, false);
            input.pushWheel(event.wheelY);
        } else {
            const std::int32_t code =
                event.button == platform::PointerButton::Left     ? InputState::ButtonLeft
                : event.button == platform::PointerButton::Right  ? InputState::ButtonRight
                : event.button == platform::PointerButton::Middle ? InputState::ButtonMiddle
                                                                  : 0;
            if (code == 0)
                break;
            input.pushPointer(x, y, 0, false);
            input.pushButton(code, event.kind == Kind::PointerDown);
        }
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
        InputState::instance().pushKey(InputState::keyCodeFromPlatformKey(event.key),
                                       event.kind == Kind::KeyDown, event.timeNs);
        break;
    case Kind::TextInput:
        for (const std::uint32_t character : UString::fromUtf8(event.text).toUtf32())
            InputState::instance().pushCharacter(character, event.timeNs);
        break;
    case Kind::FocusLost:
        // Keys released while another window had the focus never arrive here.
        InputState::instance().releaseKeys();
        break;
    case Kind::Exposed:
    case Kind::Restored:
        m_windowExposed = true;
        break;
    case Kind::PointerEnter:
        if (m_cursorController)
            m_cursorController->invalidate();
        break;
    case Kind::DropBegin:
    case Kind::FileDrop:
    case Kind::TextDrop:
    case Kind::DropComplete:
        if (m_dropTarget)
            m_dropTarget->handleEvent(event);
        break;
    default:
        break;
    }
}

} // namespace F2
