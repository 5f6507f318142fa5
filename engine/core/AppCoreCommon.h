#pragma once

#include "engine/base/AppContext.h"
#include "engine/base/FrameCallback.h"
#include "engine/base/MVMessage.h"
#include "engine/base/Signal.h"
#include "engine/ui/element/PointerRouter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2 {

class AppCore;
class ApplicationVoz;
class UIElement;
class UIEnvironment;
class VirtualKeyboardHost;
class LocalStorage;
class MVMessageQueueImpl;
class ResourceManager;
namespace services {
class ServiceRegistry;
}
namespace core::http {
class IRequestManager;
}
namespace renderer {
class Canvas;
}
namespace renderer::api {
class IDevice;
class IDeviceQueue;
class ISwapChain;
struct SwapChainSettings;
} // namespace renderer::api

// Bus event posted after the window's size changed.
ZR_MESSAGE(EventResize);

// The platform-independent application core: one per process, on the main thread. It owns the service
// registry, the local storage and the application object, and runs the frame loop.
class AppCoreCommon : public AppContext {
    // The registry with the count of leases on it; replaced as a whole, so that a release waits only for
    // the leases on the registry it lets go.
    struct RegistrySlot;

public:
    // Callbacks that run once, on the main thread, when the owning frame step comes. Connecting is safe
    // from any thread; a callback connected while the list runs waits for the next frame.
    class OneShotSignal {
    public:
        // Ids start at 1, so 0 never names a connection.
        std::int32_t connect(std::function<void()> callback);
        // Runs only while the owner is alive.
        std::int32_t connect(std::weak_ptr<const void> owner, std::function<void()> callback);
        // Forgets a callback that has not run yet; false for an unknown id.
        bool disconnect(std::int32_t id);
        void emit();
        std::size_t pendingCount() const;

    private:
        mutable std::mutex m_mutex;
        std::vector<std::pair<std::int32_t, std::function<void()>>> m_pending;
        std::int32_t m_nextId = 1;
    };

    // Keeps the service registry from being released while it lives; for one lookup from any thread.
    // Null when there is no core or no registry.
    class RegistryLease {
    public:
        RegistryLease() = default;
        RegistryLease(RegistryLease&& other) noexcept;
        RegistryLease& operator=(RegistryLease&&) = delete;
        ~RegistryLease();

        services::ServiceRegistry* get() const;
        services::ServiceRegistry* operator->() const { return get(); }
        explicit operator bool() const { return m_slot != nullptr; }

    private:
        friend class AppCoreCommon;
        RegistryLease(AppCoreCommon* core, RegistrySlot* slot)
            : m_core(core)
            , m_slot(slot) {}

        AppCoreCommon* m_core = nullptr;
        RegistrySlot* m_slot = nullptr;
    };

    AppCoreCommon();
    ~AppCoreCommon() override;
    AppCoreCommon(const AppCoreCommon&) = delete;
    AppCoreCommon& operator=(const AppCoreCommon&) = delete;

    // The process's core, or null before it is made and after it is gone.
    static AppCoreCommon* instance();
    // Null while there is no core or no registry. The pointer stays valid on the main thread until
    // releaseServiceRegistry(); other threads look services up through leaseServiceRegistry().
    static services::ServiceRegistry* serviceRegistry();
    // Any thread. Hold the lease for the lookup only: releasing the registry waits for it.
    static RegistryLease leaseServiceRegistry();
    static LocalStorage* localStorage();
    static ApplicationVoz* application();
    static ResourceManager* resourceManager();
    static MVMessageQueueImpl* messageQueue();
    // The HTTP client, made by the platform core at start-up; null before and after.
    static core::http::IRequestManager* requestManager();

    // Wall-clock milliseconds since the time base, which the first call sets (so it answers 0).
    static std::int64_t elapsedMs();
    // Duration of the last frame in nanoseconds.
    std::int64_t frameDuration() const { return m_frameDurationNs; }
    std::int64_t frameTime() const { return m_frameDurationNs; }
    std::uint64_t frameCount() const { return m_frameCount; }

    // The platform operations, or null for a core without a platform (tests).
    virtual AppCore* platform() { return nullptr; }

    // Held as shared pointers made by the layers above, which know the complete types. Main thread.
    void setServiceRegistry(std::shared_ptr<services::ServiceRegistry> registry);
    // Main thread. Takes the registry away from lookups, waits for the leases taken before, and lets it go:
    // when the core held the last reference, every service is stopped and destroyed here, on this thread.
    void releaseServiceRegistry();
    void setLocalStorage(std::unique_ptr<LocalStorage> storage);
    // `onExit` runs from exitApp(), after the exit signal and before the last local-storage flush.
    void setApplication(std::shared_ptr<ApplicationVoz> application, std::function<void()> onExit = {});
    void releaseApplication();
    void setRequestManager(std::unique_ptr<core::http::IRequestManager> manager);
    // Stops the HTTP client's workers (transfers under way end first). Before the bus goes, since
    // answers travel to the main thread on it.
    void releaseRequestManager();
    // The bus whose incoming tasks each frame drains (the message-queue service's).
    void setMessageQueue(std::shared_ptr<MVMessageQueueImpl> queue) { m_messageQueue = std::move(queue); }

    // While set, the frame skips its per-frame work (the application's included).
    void setStarting(bool starting) { m_starting = starting; }
    bool isStarting() const { return m_starting; }
    // The application's per-frame work, run first in every frame.
    void setFrameWork(std::function<void()> work) { m_frameWork = std::move(work); }
    // Drawing: `begin` starts a frame and gives the canvas the views are drawn into (null: the views are
    // updated but not drawn), `end` finishes and presents it. Without hooks nothing is drawn.
    void setDrawHooks(std::function<renderer::Canvas*()> begin, std::function<void()> end) {
        m_drawBegin = std::move(begin);
        m_drawEnd = std::move(end);
    }

    // One pass of the main loop: stage 0 (per-frame work, local storage, delayed tasks, before-update),
    // stage 1 (queued input, next-frame callbacks, the views updated and drawn bottom-up with the view
    // manager's delayed calls between the current view's update and its drawing), stage 2 (presenting, bus
    // tasks, after-frame callbacks); the timers of each stage are ticked at its end.
    void processFrame();

    // Runs the task on the main thread once `delayMs` milliseconds have passed (0: the next frame). Safe
    // from any thread.
    void postDelayed(std::function<void()> task, std::int64_t delayMs);
    std::size_t delayedTaskCount() const;

    OneShotSignal& nextFrameSignal() { return m_nextFrame; }
    OneShotSignal& afterFrameSignal() { return m_afterFrame; }
    // Every frame, after the delayed tasks and before the update of what is shown.
    signal<void()>& beforeUpdateSignal() { return m_beforeUpdate; }
    // When the program is asked to exit, before the application ends.
    signal<void()>& exitSignal() { return m_exitSignal; }
    OneShotSignal& frameEndSignal() { return m_afterFrame; }
    std::int32_t runOnNextFrame(std::function<void()> callback) {
        return m_nextFrame.connect(std::move(callback));
    }
    std::int32_t queueOnNextFrame(std::function<void()> callback) {
        return runOnNextFrame(std::move(callback));
    }
    std::int32_t callOnNextFrame(std::function<void()> callback) {
        return runOnNextFrame(std::move(callback));
    }
    std::int32_t connectNextFrame(std::function<void()> callback) {
        return runOnNextFrame(std::move(callback));
    }
    std::int32_t runOnceLater(std::function<void()> callback) { return runOnNextFrame(std::move(callback)); }
    std::int32_t runAfterFrame(std::function<void()> callback) {
        return m_afterFrame.connect(std::move(callback));
    }

    // Renderer set-up: the main window's swap chain, its device and the device queue. Does nothing when a
    // swap chain exists.
    void initRenderer();
    // The swap chain, made first when missing; null when none can be made.
    renderer::api::ISwapChain* swapChain();
    // The device, made first when missing; null (logged) when none can be made.
    renderer::api::IDevice* device();
    renderer::api::IDeviceQueue* deviceQueue() const { return m_deviceQueue; }
    // The platform's swap chain for the active window, Direct3D 11 first; null when no back-end works.
    virtual renderer::api::ISwapChain* createSwapChain(const renderer::api::SwapChainSettings& settings);
    // Destroys the queue and the swap chain with its device (before the window goes).
    void releaseRenderer();
    // The start-up switches "vsync-rate" (-1 when not given) and "use-d3d9". A swap interval outside
    // 0..kMaxSwapInterval is refused with a log line, as if the switch had not been given.
    static constexpr std::int64_t kMaxSwapInterval = 4;
    void setRendererSwitches(std::int64_t vsyncRate, bool useD3d9);
    bool useD3d9() const { return m_useD3d9; }
    bool isLimitFpsEnabled() const;
    void setLimitFps(bool on);
    bool isMultisamplingDisabled() const { return m_multisamplingDisabled; }
    void setMultisamplingDisabled(bool disabled) { m_multisamplingDisabled = disabled; }
    bool isMultisamplingEnabled() const;
    // Stored for the next start.
    void setMultisampling(bool on);

    // Between frames: takes the platform's pending events for the next frame's input stage.
    virtual void pumpEvents() {}

    // The element trees pointer input is routed into: the main root set here first, then, when that did not
    // take an event, the current view's root element (while a view is current; else the overlay root set
    // here) in the pass that also tracks pressed elements and runs their touch-drag lists. Either may be
    // null; the owner clears them before the roots go. elementRoot answers the current view's root while a
    // view is current.
    void setElementRoot(UIElement* root);
    UIElement* elementRoot() const;
    void setOverlayRoot(UIElement* root);
    UIElement* overlayRoot() const;
    PointerRouter& pointerRouter() { return m_pointerRouter; }
    // The on-screen keyboard (the "virtual-keyboard" switch): text boxes open it in place of the system's
    // input method. Off by default.
    void setVirtualKeyboardMode(bool on) { m_virtualKeyboardMode = on; }
    bool isVirtualKeyboardMode() const { return m_virtualKeyboardMode; }
    VirtualKeyboardHost& virtualKeyboard() { return *m_virtualKeyboard; }
    // The screen's size changed: the style sheets' media queries are evaluated again and every view is laid
    // out again at once.
    void screenChanged();
    // Callbacks run every frame after the delayed tasks (the element deleter is the first).
    void addFrameCallback(std::unique_ptr<FrameCallback> callback);

    // The main loop: frames and platform events until an exit is requested.
    int run();
    // Asks the loop to end after the current frame; safe from any thread.
    void requestExit() { m_exitRequested.store(true); }
    bool isExitRequested() const;
    // Async-signal-safe: for SIGTERM and SIGINT handlers.
    static void requestExitFromSignal();
    // Logs "exitApp", emits the exit signal, lets the application end and flushes the local storage.
    void exitApp();

    // Reads a whole resource of the pack; empty when it does not exist.
    std::string readResource(const std::string& name);
    bool hasResource(const std::string& name);

    static bool animationsEnabled() { return s_animationsEnabled; }
    static void setAnimationsEnabled(bool on) { s_animationsEnabled = on; }
    static int platformKind();

    // The steady clock, in milliseconds, that delayed tasks are measured with; replaceable in tests.
    void setClockForTesting(std::function<std::int64_t()> nowMs) { m_nowMs = std::move(nowMs); }
    // The per-stage timer tick; F2::Timer::tick unless a test records it.
    void setStageTickForTesting(std::function<void(int)> tick) { m_stageTick = std::move(tick); }

protected:
    // Stage 1: the platform's queued input and window events.
    virtual void processInput() {}
    // Paces frames when nothing else (vertical sync) does.
    virtual void waitForNextFrame(std::int64_t frameStartNs);

    void setResourceManagerPointer(ResourceManager* manager) { m_resourceManager = manager; }

    ResourceManager* contextResources() override { return m_resourceManager; }
    MVMessageQueueImpl* contextMessageQueue() override { return m_messageQueue.get(); }
    core::http::IRequestManager* contextRequestManager() override { return m_requestManager.get(); }
    bool contextAddFrameCallback(std::unique_ptr<FrameCallback>& callback) override;

private:
    static inline bool s_animationsEnabled = true;
    struct DelayedTask {
        std::int64_t dueMs = 0;
        std::uint64_t sequence = 0;
        std::function<void()> task;
    };

    void runDelayedTasks();
    void tickStage(int stage);
    // Updates and draws the views: the overlay chain beneath the current view bottom-up, then the current
    // view with the view manager's delayed calls between its update and its drawing.
    void updateAndDrawViews(renderer::Canvas* canvas);
    void installViewHost();

    // Guards the slot and the lease counts.
    mutable std::mutex m_registryMutex;
    std::condition_variable m_registryIdle;
    std::unique_ptr<RegistrySlot> m_registrySlot;
    std::unique_ptr<LocalStorage> m_localStorage;
    std::shared_ptr<ApplicationVoz> m_application;
    std::function<void()> m_applicationExit;
    std::shared_ptr<MVMessageQueueImpl> m_messageQueue;
    std::unique_ptr<core::http::IRequestManager> m_requestManager;
    ResourceManager* m_resourceManager = nullptr;

    OneShotSignal m_nextFrame;
    OneShotSignal m_afterFrame;
    signal<void()> m_beforeUpdate;
    signal<void()> m_exitSignal;
    std::function<void()> m_frameWork;
    std::function<renderer::Canvas*()> m_drawBegin;
    std::function<void()> m_drawEnd;
    std::function<std::int64_t()> m_nowMs;
    std::function<void(int)> m_stageTick;

    mutable std::mutex m_delayedMutex;
    std::vector<DelayedTask> m_delayed;
    std::uint64_t m_delayedSequence = 0;

    std::unique_ptr<renderer::api::ISwapChain> m_swapChain;
    renderer::api::IDevice* m_device = nullptr;
    renderer::api::IDeviceQueue* m_deviceQueue = nullptr;
    std::int32_t m_vsyncRate = -1;
    bool m_useD3d9 = false;
    bool m_multisamplingDisabled = false;

    std::vector<std::unique_ptr<FrameCallback>> m_frameCallbacks;
    PointerRouter m_pointerRouter;
    std::unique_ptr<UIEnvironment> m_uiEnvironment;
    std::unique_ptr<VirtualKeyboardHost> m_virtualKeyboard;
    bool m_virtualKeyboardMode = false;

    std::atomic<bool> m_exitRequested{false};
    bool m_starting = false;
    bool m_exited = false;
    std::int64_t m_frameDurationNs = 0;
    std::uint64_t m_frameCount = 0;
};

} // namespace F2
