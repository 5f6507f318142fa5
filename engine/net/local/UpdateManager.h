#pragma once

#include "engine/base/Signal.h"
#include "engine/text/Timer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace F2 {

class UpdateNotifier;

// The socket name of the update service, in the runtime folder.
inline constexpr const char* kUpdateServicePipeName = "zurered_updateservice_socket";
std::string updateServicePipeName();

enum class UpdateState : std::int32_t {
    None = 0,
    Force = 1,
    Reinstall = 2,
    ForceReady = 3,
    Found = 4,
    Ready = 5,
    Close = 6
};

// The main program's side of the link to the update service: it keeps a connection over the service's local
// socket, introduces itself with "hello", passes the user's acceptance on, and follows the service's answers
// as an update state. When the service does not answer the first attempt of a run, it starts the update
// task, or a helper copy of the service, after checking their signatures; afterwards it retries every
// 5042 ms on the frame loop's timer.
//
// Threads: everything but the answers runs on the main thread. Answers arrive on the socket's reader
// thread, which stores the state and emits stateChanged there; the relaunch and the no-update notice are
// handed to the main thread.
class UpdateManager {
public:
    static constexpr std::int64_t kReconnectIntervalMs = 5042;
    static constexpr std::int64_t kNoUpdateNoticeDelayMs = 1000;

    struct Settings {
        std::string pipeName = kUpdateServicePipeName;
        // Empty: the running program.
        std::string executablePath;
        // Base addresses of the deployment: the update endpoint, the API gateway and the analytics events.
        std::string updateEndpoint;
        std::string gatewayUrl;
        std::string analyticsUrl;
        // After "update-restart-after-disconnect", on the main thread: restart the program.
        std::function<void()> relaunch;
        // A second after "update-not-found", on the main thread: the update screen shows that there is
        // none (the callee checks that the screen still exists).
        std::function<void()> showNoUpdate;
    };

    explicit UpdateManager(Settings settings);
    // Shuts down.
    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // The process's manager, for start-up: destroying the last reference only shuts it down, the object
    // lives until the process ends.
    static std::shared_ptr<UpdateManager> makeProcessWide(Settings settings);

    // One connection attempt (the update task is started after the first failure of the run).
    bool connect();
    // connect() unless connected; logs both answers.
    bool ensureConnected();
    bool isConnected() const;
    // Sends "hello" again on the current connection.
    void checkForUpdate();

    void setUserId(std::int64_t id) { m_userId = id; }
    std::int64_t userId() const { return m_userId; }
    UpdateState state() const { return static_cast<UpdateState>(m_state.load()); }
    // Stores the state, then emits stateChanged, on the calling thread.
    void setState(UpdateState state);

    // Stops the timer and closes the connection.
    void shutdown();

    const Settings& settings() const { return m_settings; }
    std::string executablePath() const;
    // True once: the first "hello" of the run asks the service to clean up.
    bool takeCleanupRequest() { return m_cleanupPending.exchange(false); }

    signal<void()> stateChanged;

private:
    Settings m_settings;
    std::unique_ptr<UpdateNotifier> m_notifier;
    connection m_proxyConnection;
    Timer m_reconnectTimer;
    bool m_firstAttemptDone = false;
    std::atomic<std::int32_t> m_state{0};
    std::int64_t m_userId = 0;
    std::atomic<bool> m_cleanupPending{true};
};

// Starts the update task from the program's folder; when it cannot be started, a helper copy of the update
// service in console mode. Each only after its signature passed. True when one was started.
bool startUpdateTask(const std::string& executablePath);

} // namespace F2
