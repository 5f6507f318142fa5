#include "engine/net/local/UpdateNotifier.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/FileSystem.h"
#include "engine/net/local/ActionRegistry.h"
#include "engine/net/local/FileVersionInfo.h"
#include "engine/net/local/LocalSocket.h"
#include "engine/net/local/MainThread.h"
#include "engine/net/local/MessageClient.h"
#include "engine/net/local/ProxyAddress.h"
#include "engine/net/local/UpdateManager.h"
#include "engine/platform/ProtectedData.h"
#include "engine/text/Base64.h"
#include "engine/text/RegexPattern.h"
#include "engine/text/StringUtils.h"
#include "engine/text/Timer.h"

#include <cerrno>

namespace F2 {
namespace {

namespace messages = io::messages;

// The host of the update endpoint: the text after "://", without a leading "updates.", up to the next "/".
std::string updateSource(std::string_view endpoint) {
    if (const auto scheme = endpoint.find("://"); scheme != std::string_view::npos)
        endpoint.remove_prefix(scheme + 3);
    if (endpoint.substr(0, 8) == "updates.")
        endpoint.remove_prefix(8);
    return std::string(endpoint.substr(0, endpoint.find('/')));
}

// The proxy for the service. Credentials never cross the socket in clear: the escaped address is sealed for
// this user, and sent as "sealed:" and its Base64 text; when it cannot be sealed, the address goes alone.
std::string proxyForService(const std::string& setting) {
    const ProxyAddress proxy = ProxyAddress::parse(setting);
    if (!proxy.hasCredentials)
        return proxy.hostAndPort;
    const auto sealed = platform::ProtectedData::protect(proxy.escapedText());
    if (!sealed) {
        getLogger().warn("Updater: the proxy credentials cannot be protected and are not sent");
        return proxy.hostAndPort;
    }
    return "sealed:" + base64Encode(sealed->data(), sealed->size());
}

} // namespace

class UpdateNotifier::UpdateNotifierPrivate final : public io::MessageClient {
public:
    UpdateNotifierPrivate(UpdateNotifier* notifier, std::shared_ptr<io::LocalSocket> socket)
        : MessageClient(std::move(socket))
        , m_notifier(notifier) {
        onDisconnected = [this] { m_broken.store(true); };
        ActionRegistry& actions = ActionRegistry::instance();
        actions.setHandler(std::string(messages::kAcceptNormalUpdate), [this](const std::string&) {
            send(messages::constant(messages::kAcceptNormalUpdate));
        });
        actions.setHandler(std::string(messages::kAcceptForceUpdate), [this](const std::string&) {
            send(messages::constant(messages::kAcceptForceUpdate));
        });
        listen();
        checkForUpdate();
    }

    ~UpdateNotifierPrivate() override {
        ActionRegistry& actions = ActionRegistry::instance();
        actions.setHandler(std::string(messages::kAcceptNormalUpdate), [](const std::string&) {});
        actions.setHandler(std::string(messages::kAcceptForceUpdate), [](const std::string&) {});
        // No answer may reach this object while it is being taken apart.
        socket()->close();
    }

    bool isBroken() const { return m_broken.load(); }

    void checkForUpdate() {
        UpdateManager& manager = *m_notifier->m_manager;
        const std::string path = normalizePath(manager.executablePath());
        if (path.empty() || !fileExists(path)) {
            getLogger().error(
                "Updater: unexpected error occurred while obtaining own executable path: {}. {}", path,
                errorText(ENOENT));
            return;
        }
        const FileVersionInfo info(path);
        std::string version = info.productVersion();
        static const RegexPattern versionPattern(R"(\d+\.\d+\.\d+)");
        RegexMatch match;
        if (!versionPattern.match(version.data(), version.size(), match, 0)) {
            getLogger().error("Updater: can't extract product version info for {}. {}", path,
                              "no version of three numbers");
            return;
        }
        getLogger().error("Check update for '{}', version {}", path, version);
        replaceAllInPlace(version, ".", "_");

        const UpdateManager::Settings& settings = manager.settings();
        io::Message hello{std::string(messages::kHello), {}};
        hello.setParameter("version", version);
        hello.setParameter("bundle", info.directory());
        hello.setParameter("application-path", path);
        hello.setParameter("application-dir", info.directory());
        hello.setParameter("file-filter", "");
        hello.setParameter("exe-name", info.fileName());
        hello.setParameter("user-id", std::to_string(manager.userId()));
        hello.setParameter("update-source", updateSource(settings.updateEndpoint));
        hello.setParameter("gatewayapi-url", settings.gatewayUrl);
        hello.setParameter("analytics-url", settings.analyticsUrl);
        hello.setParameter("proxy-server", proxyForService(proxySetting()));
        if (std::string target = targetVersion(); !target.empty()) {
            replaceAllInPlace(target, ".", "_");
            hello.setParameter("target-version", target);
            hello.setParameter("source-version", version);
        }
        if (manager.takeCleanupRequest())
            hello.setParameter("cleanup", "full");
        send(hello);
    }

protected:
    void onMessage(const io::Message& message) override {
        UpdateManager& manager = *m_notifier->m_manager;
        const std::string_view type = message.type;
        if (type == messages::kUpdateReady) {
            getLogger().error("Updater: update completed successfully");
            m_notifier->m_readyReceived.store(true);
            manager.setState(UpdateState::Ready);
        } else if (type == messages::kUpdateRestartAfterDisconnect) {
            if (manager.settings().relaunch)
                runOnMainThread(manager.settings().relaunch);
        } else if (type == messages::kUpdateForce) {
            manager.setState(UpdateState::Force);
        } else if (type == messages::kUpdateReinstall) {
            manager.setState(UpdateState::Reinstall);
        } else if (type == messages::kUpdateClose) {
            manager.setState(UpdateState::Close);
        } else if (type == messages::kUpdateFound) {
            manager.setState(UpdateState::Found);
        } else if (type == messages::kUpdateFailed) {
            getLogger().error("Updater: Download update failed");
        } else if (type == messages::kUpdateNotFound) {
            if (manager.settings().showNoUpdate)
                Timer::singleShot(UpdateManager::kNoUpdateNoticeDelayMs, manager.settings().showNoUpdate);
        } else if (type == messages::kUpdateForceReady) {
            manager.setState(UpdateState::ForceReady);
        }
    }

private:
    UpdateNotifier* m_notifier;
    std::atomic<bool> m_broken{false};
};

UpdateNotifier::UpdateNotifier(UpdateManager* manager)
    : m_manager(manager) {}

UpdateNotifier::~UpdateNotifier() {
    disconnect();
}

bool UpdateNotifier::connect(const std::string& pipeName) {
    if (isConnected()) {
        if (m_readyReceived.load())
            m_manager->setState(UpdateState::Ready);
        return true;
    }
    auto socket = std::make_shared<io::LocalSocket>();
    const bool connected = socket->connectToServer(pipeName);
    getLogger().debug("Updater: try to connect with service: {}", connected);
    if (connected) {
        disconnect();
        m_private = std::make_unique<UpdateNotifierPrivate>(this, std::move(socket));
    }
    return connected;
}

void UpdateNotifier::disconnect() {
    if (!m_private)
        return;
    m_private->socket()->close();
    m_private.reset();
}

bool UpdateNotifier::isConnected() const {
    // A link the service broke counts as gone, so that the next attempt opens a new one.
    return m_private && m_private->socket()->isOpen() && !m_private->isBroken();
}

void UpdateNotifier::checkForUpdate() {
    if (m_private)
        m_private->checkForUpdate();
}

} // namespace F2
