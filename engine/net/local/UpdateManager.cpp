#include "engine/net/local/UpdateManager.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/net/local/Process.h"
#include "engine/net/local/UpdateNotifier.h"
#include "engine/platform/FileSignature.h"
#include "engine/platform/Folders.h"

namespace F2 {
namespace {

constexpr const char* kProductCaption = "Zurered";
constexpr const char* kUpdateTaskName = "ZureredUpdateTask";
constexpr const char* kUpdateServiceName = "ZureredUpdateService";
constexpr const char* kHelperSuffix = "Helper";
constexpr const char* kConsoleSwitch = "--nodaemon";

} // namespace

std::string updateServicePipeName() {
    return kUpdateServicePipeName;
}

UpdateManager::UpdateManager(Settings settings)
    : m_settings(std::move(settings)) {
    m_proxyConnection = proxyChanged().connect([this] { checkForUpdate(); });
    m_reconnectTimer.setRepeat(true);
    m_reconnectTimer.setInterval(kReconnectIntervalMs);
    m_reconnectTimer.setCallback([this] { ensureConnected(); });
    m_reconnectTimer.start();
}

UpdateManager::~UpdateManager() {
    shutdown();
    m_notifier.reset();
}

std::shared_ptr<UpdateManager> UpdateManager::makeProcessWide(Settings settings) {
    return std::shared_ptr<UpdateManager>(new UpdateManager(std::move(settings)),
                                          [](UpdateManager* manager) { manager->shutdown(); });
}

std::string UpdateManager::executablePath() const {
    return m_settings.executablePath.empty() ? platform::Folders::executablePath()
                                             : m_settings.executablePath;
}

void UpdateManager::setState(UpdateState state) {
    m_state.store(static_cast<std::int32_t>(state));
    stateChanged.emit();
}

bool UpdateManager::connect() {
    setState(UpdateState::None);
    const std::string& name = m_settings.pipeName;
    m_notifier = std::make_unique<UpdateNotifier>(this);
    const bool connected = m_notifier->connect(name);
    getLogger().info("First attempt to connect: {}", connected);
    if (connected) {
        m_firstAttemptDone = true;
        return true;
    }
    m_notifier = std::make_unique<UpdateNotifier>(this);
    if (m_firstAttemptDone)
        return m_notifier->connect(name);
    m_firstAttemptDone = true;
    const bool started = startUpdateTask(executablePath());
    getLogger().info("Update task is started {}", started);
    return false;
}

bool UpdateManager::ensureConnected() {
    const bool connected = isConnected();
    getLogger().info("Update service is running: {}", connected);
    if (connected)
        return false;
    const bool result = connect();
    getLogger().info("Try to connect to update service: {}", result);
    return result;
}

bool UpdateManager::isConnected() const {
    return m_notifier && m_notifier->isConnected();
}

void UpdateManager::checkForUpdate() {
    if (m_notifier)
        m_notifier->checkForUpdate();
}

void UpdateManager::shutdown() {
    m_reconnectTimer.stop();
    if (m_notifier)
        m_notifier->disconnect();
}

bool startUpdateTask(const std::string& executablePath) {
    const std::string folder = parentPath(normalizePath(executablePath));
    const std::string task = folder + kUpdateTaskName;
    if (!platform::checkFileSignature(task, kProductCaption))
        return false;
    if (Process(task).start()) {
        getLogger().info("Update task {} has been executed: {}", task, true);
        return true;
    }
    // The task could not be started: run a copy of the service in console mode instead. The copy carries
    // the service's signature along, as a signed program's copy would.
    const std::string service = folder + kUpdateServiceName;
    const std::string helper = folder + kUpdateServiceName + kHelperSuffix;
    if (!copyFile(service, helper, true)) {
        getLogger().error("Cannot make copy of {}. Execution failed!", kUpdateServiceName);
        return false;
    }
    const std::string signature = service + platform::FileSignature::kSignatureSuffix;
    if (fileExists(signature))
        copyFile(signature, helper + platform::FileSignature::kSignatureSuffix, true);
    if (!platform::checkFileSignature(helper, kProductCaption))
        return false;
    const bool started = Process(helper).start({kConsoleSwitch});
    getLogger().info("Update service {} has been executed: {}", helper, started);
    return started;
}

} // namespace F2
