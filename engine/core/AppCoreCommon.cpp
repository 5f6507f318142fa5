#include "engine/core/AppCoreCommon.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCore.h"
#include "engine/core/AppInfo.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/MVDataSource.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/platform/IPlatformWindow.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/api/ISystemWindow.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/ThumbnailCacheBridge.h"
#include "engine/text/Timer.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/keyboard/VirtualKeyboardHost.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/views/ViewHost.h"
#include "engine/ui/views/WindowsManager.h"
#include "engine/ui/widgets/InputState.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <limits>
#include <thread>
#include <utility>

namespace F2 {

namespace {

std::atomic<AppCoreCommon*> g_core{nullptr};
volatile std::sig_atomic_t g_exitSignalled = 0;

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// No vertical sync yet: about sixty frames a second.
constexpr std::int64_t frameIntervalNs = 16'666'667;
// The part of a frame the bus's queued tasks may take: under a flood of pushes the frame still ends in
// time, and the rest runs in the next frames, in order.
constexpr std::chrono::milliseconds busDrainBudget{10};

} // namespace

std::int32_t AppCoreCommon::OneShotSignal::connect(std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    const std::int32_t id = m_nextId;
    // Long sessions wrap around to 1 rather than overflow; pending ids are long gone by then.
    m_nextId = id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
    m_pending.emplace_back(id, std::move(callback));
    return id;
}

std::int32_t AppCoreCommon::OneShotSignal::connect(std::weak_ptr<const void> owner,
                                                   std::function<void()> callback) {
    return connect([owner = std::move(owner), callback = std::move(callback)] {
        if (const auto alive = owner.lock())
            callback();
    });
}

bool AppCoreCommon::OneShotSignal::disconnect(std::int32_t id) {
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    if (it == m_pending.end())
        return false;
    m_pending.erase(it);
    return true;
}

void AppCoreCommon::OneShotSignal::emit() {
    std::vector<std::pair<std::int32_t, std::function<void()>>> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_pending);
    }
    for (auto& [id, callback] : taken) {
        if (callback)
            callback();
    }
}

std::size_t AppCoreCommon::OneShotSignal::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

namespace {

// The element layer's view of this core: its clocks, delayed tasks, clipboard and cursor.
class CoreUIEnvironment final : public UIEnvironment {
public:
    explicit CoreUIEnvironment(AppCoreCommon& core)
        : m_core(core) {}
    std::int64_t elapsedMs() override { return AppCoreCommon::elapsedMs(); }
    std::int64_t wallTicks() override {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    }
    std::int64_t frameDurationNs() override { return m_core.frameDuration(); }
    void postDelayed(std::function<void()> task, std::int64_t delayMs) override {
        m_core.postDelayed(std::move(task), delayMs);
    }
    void setClipboardText(const std::string& utf8) override {
        if (AppCore* platform = m_core.platform())
            platform->setClipboardText(utf8);
    }
    void setCursorId(int id) override {
        m_cursor = id;
        if (AppCore* platform = m_core.platform())
            platform->setCursorKind(id);
    }
    int cursorId() override {
        AppCore* platform = m_core.platform();
        return platform ? platform->cursorKind() : m_cursor;
    }
    // The program has no named sounds yet: a click sound is only logged.
    void playSound(const std::string& name) override { getLogger().debug("Sound '{}'", name); }

    // Text boxes: the clipboard's text (SDL offers no clipboard bitmap), whether the window under a point
    // is the active one, and SDL's text input with the input method's rectangle.
    std::string clipboardText() override {
        AppCore* platform = m_core.platform();
        return platform ? platform->clipboardText() : std::string();
    }
    bool isWindowActive(float x, float y) override {
        if (const WindowsManager* windows = WindowsManager::existingInstance())
            if (renderer::api::ISystemWindow* window = windows->windowAt(x, y))
                return window->isActive();
        platform::IPlatformWindow* main = mainWindow();
        return !main || main->isActive();
    }
    void startTextInput() override {
        if (platform::IPlatformWindow* main = mainWindow())
            main->startTextInput();
    }
    void stopTextInput() override {
        if (platform::IPlatformWindow* main = mainWindow())
            main->stopTextInput();
    }
    // The box's kind and rectangle (left, top, right, bottom) go to the keyboard host, which places the
    // on-screen keyboard by them and hands the rectangle to the window's input method in window units.
    void setTextInputKind(int kind) override { keyboard().setTextInputKind(kind); }
    void setTextInputRect(float left, float top, float right, float bottom) override {
        keyboard().setTextInputRect(left, top, right, bottom);
    }
    bool isVirtualKeyboardMode() override { return m_core.isVirtualKeyboardMode(); }
    bool isVirtualKeyboardShown() override { return keyboard().isVirtualKeyboardShown(); }
    bool isVirtualKeyboardSliding() override { return keyboard().isVirtualKeyboardSliding(); }
    MVPlatformIME* showVirtualKeyboard(bool show, const std::string& text, std::uint32_t selectionStart,
                                       std::uint32_t selectionEnd, bool multiLine, int kind) override {
        if (!m_core.isVirtualKeyboardMode())
            return nullptr;
        return keyboard().showVirtualKeyboard(show, text, selectionStart, selectionEnd, multiLine, kind);
    }

private:
    platform::IPlatformWindow* mainWindow() const {
        AppCore* platform = m_core.platform();
        return platform ? platform->mainWindow() : nullptr;
    }
    VirtualKeyboardHost& keyboard() const {
        VirtualKeyboardHost& host = m_core.virtualKeyboard();
        host.setWindow(mainWindow());
        return host;
    }

    AppCoreCommon& m_core;
    int m_cursor = 0;
};

} // namespace

AppCoreCommon::AppCoreCommon()
    : m_nowMs(steadyMs)
    , m_stageTick([](int stage) { Timer::tick(stage); }) {
    m_virtualKeyboard = std::make_unique<VirtualKeyboardHost>();
    AppCoreCommon* expected = nullptr;
    if (g_core.compare_exchange_strong(expected, this)) {
        AppContext::setCurrent(this);
        MVTouchState::instance()->setClock(&AppCoreCommon::elapsedMs);
        MVRenderer::setDeviceSource([] {
            AppCoreCommon* core = AppCoreCommon::instance();
            return core ? core->device() : nullptr;
        });
        ui::styles::installCssValueParser();
        m_uiEnvironment = std::make_unique<CoreUIEnvironment>(*this);
        UIEnvironment::setCurrent(m_uiEnvironment.get());
        InputState::instance().setPointerDispatcher([this](float x, float y, int kind, int index) {
            // The on-screen keyboard lies over every view and takes its events first.
            if (m_virtualKeyboardMode && m_virtualKeyboard->routePointer(x, y, kind, index))
                return;
            // The current view's tree goes in the overlay pass, the one that also runs the touch-drag lists
            // that item views scroll by.
            if (const UIViewManager* views = UIViewManager::existingInstance();
                views && views->currentView()) {
                UIElement* viewRoot = &views->currentView()->element();
                if (m_pointerRouter.overlayRoot() != viewRoot)
                    m_pointerRouter.setOverlayRoot(viewRoot);
            }
            m_pointerRouter.route(x, y, kind, index);
        });
        // Keys go to the focused element unless a secondary window that holds it is inactive; with no
        // window registered (or no registry yet) that is the focused element.
        InputState::instance().setKeyboardTargetQuery([] {
            const WindowsManager* windows = WindowsManager::existingInstance();
            return windows ? windows->keyboardTarget() : UIElement::focusedElement();
        });
        installViewHost();
        renderer::ThumbnailCacheBridge::installForProcess(std::string(programVersion));
        setFallbackFontsFiller([](std::int32_t weight, FallbackSet& set) {
            AppCoreCommon* core = AppCoreCommon::instance();
            if (AppCore* platform = core ? core->platform() : nullptr)
                platform->fillFallbackFonts(weight, set);
        });
    } else
        getLogger().error("A second application core was created; the first stays the process's core");
    // The websocket handshakes of every program name the program.
    setApplicationUserAgent(buildUserAgent());
    m_frameCallbacks.push_back(std::make_unique<ElementsDeleter>());
    elapsedMs();
}

AppCoreCommon::~AppCoreCommon() {
    // The application and the services may still reach the core while they go.
    m_application.reset();
    releaseRenderer();
    m_requestManager.reset();
    m_messageQueue.reset();
    releaseServiceRegistry();
    m_localStorage.reset();
    AppContext::clearCurrent(this);
    if (m_uiEnvironment) {
        UIEnvironment::clearCurrent(m_uiEnvironment.get());
        InputState::instance().setPointerDispatcher(nullptr);
        InputState::instance().setKeyboardTargetQuery(nullptr);
        ViewHost::current() = ViewHost();
        UIDraggable::virtualKeyboardQuery() = UIDraggable::VirtualKeyboardQuery();
    }
    AppCoreCommon* expected = this;
    if (g_core.compare_exchange_strong(expected, nullptr))
        setFallbackFontsFiller(nullptr);
}

void AppCoreCommon::installViewHost() {
    ViewHost& host = ViewHost::current();
    host.isVirtualKeyboardShown = [this] {
        return m_virtualKeyboardMode && m_virtualKeyboard->isVirtualKeyboardShown();
    };
    host.hideVirtualKeyboard = [this] { m_virtualKeyboard->setVirtualKeyboardVisible(false); };
    // Scrolled content keeps its place while the on-screen keyboard moves the views.
    UIDraggable::VirtualKeyboardQuery& draggables = UIDraggable::virtualKeyboardQuery();
    draggables.mode = [this] { return m_virtualKeyboardMode; };
    draggables.shown = [this] { return m_virtualKeyboard->isVirtualKeyboardShown(); };
    draggables.undocked = [this] { return m_virtualKeyboard->isVirtualKeyboardUndocked(); };
    draggables.sliding = [this] { return m_virtualKeyboard->isVirtualKeyboardSliding(); };
    host.runOnNextFrame = [this](std::function<void()> callback) {
        m_nextFrame.connect(std::move(callback));
    };
    // From workers: the core is looked up at the call, so that a late call after the core went is dropped.
    host.runOnUiThread = [](std::function<void()> callback) {
        if (AppCoreCommon* core = AppCoreCommon::instance())
            core->m_nextFrame.connect(std::move(callback));
    };
    host.currentFrame = [this] {
        ViewHost::FrameTarget frame;
        if (m_swapChain && m_device) {
            frame.target = m_swapChain->framebuffer();
            frame.device = m_device;
        }
        return frame;
    };
}

void AppCoreCommon::initRenderer() {
    if (m_swapChain)
        return;
    LocalStorage* storage = m_localStorage.get();
    std::int32_t interval = 1;
    if (m_vsyncRate >= 0)
        interval = m_vsyncRate;
    else if (isLimitFpsEnabled())
        interval = 2;
    std::uint32_t samples = 1;
    if (storage && !m_multisamplingDisabled) {
        const std::string multisampling = storage->getValue("Multisampling");
        if (multisampling == "on" || multisampling.empty())
            samples = 4;
    }
    const renderer::api::SwapChainSettings settings{
        2, interval, renderer::api::PixelFormat::RGBA8, renderer::api::PixelFormat::None, 0, samples, false};
    m_swapChain.reset(createSwapChain(settings));
    m_device = m_swapChain ? m_swapChain->device() : nullptr;
    if (!m_device) {
        getLogger().error("m_device is null!");
        return;
    }
    m_deviceQueue = m_device->createDeviceQueue();
    if (!m_deviceQueue)
        getLogger().error("m_renderQueue is null!");
}

renderer::api::ISwapChain* AppCoreCommon::swapChain() {
    if (!m_swapChain)
        initRenderer();
    return m_swapChain.get();
}

renderer::api::IDevice* AppCoreCommon::device() {
    if (!m_swapChain)
        initRenderer();
    return m_device;
}

renderer::api::ISwapChain* AppCoreCommon::createSwapChain(const renderer::api::SwapChainSettings&) {
    return nullptr;
}

void AppCoreCommon::releaseRenderer() {
    // The renderer front object keeps buffers and glyph textures of the device.
    MVRenderer::releaseInstance();
    if (m_device && m_deviceQueue)
        m_device->destroyDeviceQueue();
    m_deviceQueue = nullptr;
    m_device = nullptr;
    m_swapChain.reset();
}

void AppCoreCommon::setRendererSwitches(std::int64_t vsyncRate, bool useD3d9) {
    m_useD3d9 = useD3d9;
    if (vsyncRate != -1 && (vsyncRate < 0 || vsyncRate > kMaxSwapInterval)) {
        // A long interval would hold every frame for minutes, with the exit request waiting behind it.
        getLogger().warn("Ignoring vsync-rate {}: the swap interval is 0 to {}", vsyncRate, kMaxSwapInterval);
        vsyncRate = -1;
    }
    m_vsyncRate = static_cast<std::int32_t>(vsyncRate);
}

bool AppCoreCommon::isLimitFpsEnabled() const {
    return !m_localStorage || m_localStorage->getValue("LimitFPS", "on") == "on";
}

void AppCoreCommon::setLimitFps(bool on) {
    if (m_localStorage)
        m_localStorage->setValue("LimitFPS", on ? "on" : "off");
    if (m_swapChain)
        m_swapChain->setSwapInterval(on ? 2 : 1);
}

bool AppCoreCommon::isMultisamplingEnabled() const {
    if (m_multisamplingDisabled || !m_localStorage)
        return false;
    const std::string value = m_localStorage->getValue("Multisampling");
    return value == "on" || value.empty();
}

void AppCoreCommon::setMultisampling(bool on) {
    if (m_localStorage)
        m_localStorage->setValue("Multisampling", on ? "on" : "off");
}

AppCoreCommon* AppCoreCommon::instance() {
    return g_core.load();
}

struct AppCoreCommon::RegistrySlot {
    std::shared_ptr<services::ServiceRegistry> registry;
    int leases = 0;
};

services::ServiceRegistry* AppCoreCommon::serviceRegistry() {
    const AppCoreCommon* core = instance();
    if (!core)
        return nullptr;
    std::lock_guard lock(core->m_registryMutex);
    return core->m_registrySlot ? core->m_registrySlot->registry.get() : nullptr;
}

AppCoreCommon::RegistryLease AppCoreCommon::leaseServiceRegistry() {
    AppCoreCommon* core = instance();
    if (!core)
        return {};
    std::lock_guard lock(core->m_registryMutex);
    if (!core->m_registrySlot)
        return {};
    ++core->m_registrySlot->leases;
    return RegistryLease(core, core->m_registrySlot.get());
}

AppCoreCommon::RegistryLease::RegistryLease(RegistryLease&& other) noexcept
    : m_core(std::exchange(other.m_core, nullptr))
    , m_slot(std::exchange(other.m_slot, nullptr)) {}

AppCoreCommon::RegistryLease::~RegistryLease() {
    if (!m_slot)
        return;
    {
        std::lock_guard lock(m_core->m_registryMutex);
        --m_slot->leases;
    }
    m_core->m_registryIdle.notify_all();
}

services::ServiceRegistry* AppCoreCommon::RegistryLease::get() const {
    // The slot's registry does not change while leases are held on it.
    return m_slot ? m_slot->registry.get() : nullptr;
}

LocalStorage* AppCoreCommon::localStorage() {
    const AppCoreCommon* core = instance();
    return core ? core->m_localStorage.get() : nullptr;
}

ApplicationVoz* AppCoreCommon::application() {
    const AppCoreCommon* core = instance();
    return core ? core->m_application.get() : nullptr;
}

ResourceManager* AppCoreCommon::resourceManager() {
    const AppCoreCommon* core = instance();
    return core ? core->m_resourceManager : nullptr;
}

MVMessageQueueImpl* AppCoreCommon::messageQueue() {
    const AppCoreCommon* core = instance();
    return core ? core->m_messageQueue.get() : nullptr;
}

core::http::IRequestManager* AppCoreCommon::requestManager() {
    const AppCoreCommon* core = instance();
    return core ? core->m_requestManager.get() : nullptr;
}

void AppCoreCommon::setRequestManager(std::unique_ptr<core::http::IRequestManager> manager) {
    m_requestManager = std::move(manager);
}

void AppCoreCommon::releaseRequestManager() {
    m_requestManager.reset();
}

std::int64_t AppCoreCommon::elapsedMs() {
    using namespace std::chrono;
    static const std::int64_t base =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() - base;
}

int AppCoreCommon::platformKind() {
    return F2::platformKind;
}

void AppCoreCommon::setServiceRegistry(std::shared_ptr<services::ServiceRegistry> registry) {
    std::unique_ptr<RegistrySlot> released;
    {
        std::unique_lock lock(m_registryMutex);
        released = std::move(m_registrySlot);
        if (registry)
            m_registrySlot.reset(new RegistrySlot{std::move(registry), 0});
        // New lookups see the new slot; those under way finish with the old registry intact.
        if (released)
            m_registryIdle.wait(lock, [&released] { return released->leases == 0; });
    }
    // Outside the lock: the services stop and may look others up (finding none) or join threads that do.
    released.reset();
}

void AppCoreCommon::releaseServiceRegistry() {
    setServiceRegistry(nullptr);
}

void AppCoreCommon::setLocalStorage(std::unique_ptr<LocalStorage> storage) {
    m_localStorage = std::move(storage);
}

void AppCoreCommon::setApplication(std::shared_ptr<ApplicationVoz> application,
                                   std::function<void()> onExit) {
    m_application = std::move(application);
    m_applicationExit = std::move(onExit);
}

void AppCoreCommon::releaseApplication() {
    m_frameWork = nullptr;
    m_applicationExit = nullptr;
    auto application = std::move(m_application);
    application.reset();
}

void AppCoreCommon::processFrame() {
    const std::int64_t startNs = steadyNs();

    // Stage 0: per-frame work, storage, delayed tasks.
    if (!m_starting && m_frameWork)
        m_frameWork();
    if (m_localStorage)
        m_localStorage->flush();
    runDelayedTasks();
    if (!m_exited) {
        for (const auto& callback : m_frameCallbacks)
            callback->run();
    }
    m_beforeUpdate.emit();
    tickStage(0);

    // Stage 1: the queued input first (the on-screen keyboard's keys with it), then the next-frame callbacks,
    // then the views updated and drawn, the keyboard placed after the views' update and drawn over them.
    if (m_virtualKeyboardMode)
        m_virtualKeyboard->beginFrame();
    processInput();
    InputState::instance().processEvents();
    m_pointerRouter.endFrame();
    m_nextFrame.emit();
    renderer::Canvas* canvas = m_drawBegin ? m_drawBegin() : nullptr;
    updateAndDrawViews(canvas);
    if (m_virtualKeyboardMode && canvas)
        m_virtualKeyboard->render(*canvas);
    tickStage(1);

    // Stage 2: presenting, the bus's queued tasks, end-of-frame callbacks.
    if (m_drawEnd)
        m_drawEnd();
    if (m_messageQueue)
        m_messageQueue->processTasks(busDrainBudget);
    m_afterFrame.emit();
    tickStage(2);
    UIElement::layoutPassCounter() = 0;

    ++m_frameCount;
    m_frameDurationNs = steadyNs() - startNs;
    if (m_frameCount == 1)
        getLogger().info("First frame drawn in {} ms", m_frameDurationNs / 1000000);
}

void AppCoreCommon::updateAndDrawViews(renderer::Canvas* canvas) {
    UIViewManager* views = UIViewManager::existingInstance();
    if (!views)
        return;
    UIView* current = views->currentView();
    if (!current) {
        views->processDelayed();
        return;
    }
    // The views an overlay is drawn over, nearest first; each at most once.
    std::vector<std::pair<UIView*, std::weak_ptr<int>>> beneath;
    for (UIView* view = current; view->overlay && view->underlyingView;) {
        view = view->underlyingView;
        if (view == current || std::any_of(beneath.begin(), beneath.end(),
                                           [view](const auto& entry) { return entry.first == view; }))
            break;
        beneath.emplace_back(view, view->lifeToken());
    }
    // A view's update may close or destroy views; those gone are skipped.
    for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
        if (it->second.expired())
            continue;
        it->first->update();
        if (canvas && !it->second.expired())
            it->first->draw(*canvas);
    }
    const std::weak_ptr<int> currentAlive = current->lifeToken();
    current->update();
    if (m_virtualKeyboardMode)
        m_virtualKeyboard->place();
    views->processDelayed();
    if (canvas && !currentAlive.expired()) {
        // Above a keyboard that spans the screen's width, the view moves up to keep the focused box in sight.
        const float offset = m_virtualKeyboardMode ? m_virtualKeyboard->viewOffset() : 0.0f;
        if (offset != 0.0f) {
            canvas->pushTransform();
            canvas->translate(0.0f, -offset);
        }
        current->draw(*canvas);
        if (offset != 0.0f)
            canvas->popTransform();
    }
}

void AppCoreCommon::setElementRoot(UIElement* root) {
    m_pointerRouter.setMainRoot(root);
}

UIElement* AppCoreCommon::elementRoot() const {
    if (const UIViewManager* views = UIViewManager::existingInstance(); views && views->currentView())
        return &views->currentView()->element();
    return m_pointerRouter.mainRoot();
}

void AppCoreCommon::setOverlayRoot(UIElement* root) {
    m_pointerRouter.setOverlayRoot(root);
}

UIElement* AppCoreCommon::overlayRoot() const {
    return m_pointerRouter.overlayRoot();
}

void AppCoreCommon::screenChanged() {
    // Rules under a size query follow the new size; a changed result restyles the open views.
    ui::styles::StyleSheet::instance().updateMedia();
    if (UIViewManager* views = UIViewManager::existingInstance())
        views->relayoutViews();
    else if (UIElement* root = elementRoot())
        root->requestLayout(true, true);
}

void AppCoreCommon::addFrameCallback(std::unique_ptr<FrameCallback> callback) {
    if (callback)
        m_frameCallbacks.push_back(std::move(callback));
}

bool AppCoreCommon::contextAddFrameCallback(std::unique_ptr<FrameCallback>& callback) {
    addFrameCallback(std::move(callback));
    return true;
}

void AppCoreCommon::tickStage(int stage) {
    if (m_stageTick)
        m_stageTick(stage);
}

void AppCoreCommon::postDelayed(std::function<void()> task, std::int64_t delayMs) {
    if (!task)
        return;
    std::lock_guard lock(m_delayedMutex);
    m_delayed.push_back(
        {m_nowMs() + std::max<std::int64_t>(delayMs, 0), m_delayedSequence++, std::move(task)});
}

std::size_t AppCoreCommon::delayedTaskCount() const {
    std::lock_guard lock(m_delayedMutex);
    return m_delayed.size();
}

void AppCoreCommon::runDelayedTasks() {
    // The due tasks are taken out first: tasks they post, even with no delay, wait for the next frame.
    std::vector<DelayedTask> due;
    {
        std::lock_guard lock(m_delayedMutex);
        if (m_delayed.empty())
            return;
        const std::int64_t now = m_nowMs();
        const auto firstLater = std::stable_partition(
            m_delayed.begin(), m_delayed.end(), [now](const DelayedTask& task) { return task.dueMs <= now; });
        due.assign(std::make_move_iterator(m_delayed.begin()), std::make_move_iterator(firstLater));
        m_delayed.erase(m_delayed.begin(), firstLater);
    }
    std::sort(due.begin(), due.end(), [](const DelayedTask& a, const DelayedTask& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.sequence < b.sequence;
    });
    for (auto& task : due)
        task.task();
}

bool AppCoreCommon::isExitRequested() const {
    return m_exitRequested.load() || g_exitSignalled != 0;
}

void AppCoreCommon::requestExitFromSignal() {
    g_exitSignalled = 1;
}

int AppCoreCommon::run() {
    WindowsManager::instance();
    getLogger().info("Main loop started");
    while (!isExitRequested()) {
        const std::int64_t startNs = steadyNs();
        processFrame();
        pumpEvents();
        if (!isExitRequested())
            waitForNextFrame(startNs);
    }
    if (g_exitSignalled != 0)
        getLogger().info("Termination requested by a signal");
    getLogger().info("Main loop ended after {} frames", m_frameCount);
    return 0;
}

void AppCoreCommon::waitForNextFrame(std::int64_t frameStartNs) {
    const std::int64_t remaining = frameIntervalNs - (steadyNs() - frameStartNs);
    if (remaining > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
}

void AppCoreCommon::exitApp() {
    if (m_exited)
        return;
    m_exited = true;
    getLogger().info("exitApp");
    m_exitSignal.emit();
    if (m_applicationExit)
        m_applicationExit();
    if (m_localStorage)
        m_localStorage->flush();
}

std::string AppCoreCommon::readResource(const std::string& name) {
    AppCore* core = platform();
    if (!core || !core->hasPackEntry(name))
        return {};
    const auto source = core->openPackEntry(name);
    if (!source)
        return {};
    return source->readAll();
}

bool AppCoreCommon::hasResource(const std::string& name) {
    AppCore* core = platform();
    return core && core->hasPackEntry(name);
}

} // namespace F2
