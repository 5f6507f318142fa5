#include "engine/net/local/UpdateManager.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/local/ActionRegistry.h"
#include "engine/net/local/FrameReader.h"
#include "engine/net/local/UpdateNotifier.h"
#include "engine/net/testing/LocalServer.h"
#include "engine/net/testing/VersionedElf.h"
#include "engine/platform/FileSignature.h"
#include "engine/platform/ProtectedData.h"
#include "engine/platform/testing/TestSigner.h"
#include "engine/text/Base64.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace F2 {
namespace {

using io::Message;
using testing::SocketEnd;

std::atomic<std::int64_t> g_now{1'000'000'000'000};
std::int64_t fakeNow() {
    return g_now.load();
}
void advanceMs(std::int64_t ms) {
    g_now += ms * 10000;
    Timer::tick(0);
}

// The update service's end of the socket: frames in and out.
class ServicePeer {
public:
    explicit ServicePeer(SocketEnd end)
        : m_end(std::move(end)) {
        m_reader.onFrame = [this](const Message& message) { m_received.push_back(message); };
    }
    bool valid() const { return m_end.valid(); }
    std::optional<Message> next() {
        if (m_received.empty())
            m_end.receiveUntil([this](const std::string& got) {
                m_reader.feed(got.substr(m_fed));
                m_fed = got.size();
                return !m_received.empty();
            });
        m_fed = 0;
        if (m_received.empty())
            return std::nullopt;
        Message message = m_received.front();
        m_received.pop_front();
        return message;
    }
    bool send(std::string_view type) { return m_end.send(Message{std::string(type), {}}.toFrame()); }
    bool sendRaw(std::string_view bytes) { return m_end.send(bytes); }
    void close() { m_end.close(); }

private:
    SocketEnd m_end;
    io::FrameReader m_reader;
    std::deque<Message> m_received;
    std::size_t m_fed = 0;
};

// The state changes the manager announced, on whatever thread.
class StateWatch {
public:
    explicit StateWatch(UpdateManager& manager)
        : m_manager(manager) {
        m_connection = manager.stateChanged.connect([this] {
            std::lock_guard lock(m_mutex);
            ++m_changes;
            m_changed.notify_all();
        });
    }
    bool waitFor(UpdateState state) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_manager.state() == state; });
    }
    int changes() {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }

private:
    UpdateManager& m_manager;
    connection m_connection;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_changes = 0;
};

// A bus the test drains as the frame loop would.
class BusContext : public AppContext {
public:
    BusContext() { AppContext::setCurrent(this); }
    ~BusContext() override { AppContext::clearCurrent(this); }
    MVMessageQueueImpl bus;

protected:
    ResourceManager* contextResources() override { return nullptr; }
    MVMessageQueueImpl* contextMessageQueue() override { return &bus; }
};

class UpdateManagerTest : public ::testing::Test {
protected:
    UpdateManagerTest() {
        Timer::setClock(&fakeNow);
        m_environment.set("XDG_DATA_HOME", m_data.path().string());
        platform::FileSignature::setTrustedPublicKey(m_signer.publicKeyPem());
        platform::FileSignature::setWarningHandler(
            [this](const std::string& caption, const std::string&) { m_warnings.push_back(caption); });
        setProgramVersion("7.3.1.205");
        setProxySetting("");
        setTargetVersion("");
    }
    ~UpdateManagerTest() override {
        platform::FileSignature::setTrustedPublicKey({});
        platform::FileSignature::setWarningHandler({});
        setProxySetting("");
        setTargetVersion("");
        Timer::setClock(nullptr);
    }

    std::string program() const { return m_install.file("Zurered"); }
    std::string folder() const { return m_install.path().string() + "/"; }
    std::string socketPath() const { return m_runtime.folder() + kUpdateServicePipeName; }
    std::string marker() const { return m_install.file("started"); }

    void setProgramVersion(const std::string& version) {
        ASSERT_TRUE(testing::writeVersionedElf(
            program(), testing::versionBlock({{"040904b0", {{"ProductVersion", version}}}})));
    }

    // A program of the install folder that notes each start with its arguments.
    void addProgram(const std::string& name, bool signedByUs = true) {
        const std::string path = m_install.file(name);
        saveFile(path, "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + marker() + "'\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        if (signedByUs)
            m_signer.signFile(path);
    }

    // The starts noted so far, once `count` are there (or after a while).
    std::vector<std::string> starts(std::size_t count) const {
        for (int i = 0; i < 1000; ++i) {
            std::vector<std::uint8_t> bytes;
            readWholeFile(marker(), bytes);
            const std::string text(bytes.begin(), bytes.end());
            std::vector<std::string> lines;
            for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                lines.push_back(text.substr(at, end - at));
            if (lines.size() >= count)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }

    UpdateManager::Settings settings() const {
        UpdateManager::Settings settings;
        settings.executablePath = program();
        settings.updateEndpoint = "https://updates.zurered.com/api/v1/build";
        settings.gatewayUrl = "https://api.zurered.com";
        settings.analyticsUrl = "https://event.zurered.com";
        return settings;
    }

    // Declared first, so that it outlives every thread a test starts.
    test::LogCapture m_log;
    testing::ScopedRuntimeFolder m_runtime;
    test::TempDir m_install;
    test::TempDir m_data;
    test::ScopedEnvironment m_environment;
    test::TestSigner m_signer;
    std::vector<std::string> m_warnings;
};

TEST_F(UpdateManagerTest, HelloIntroducesTheProgramAndFirstAsksForACleanup) {
    testing::LocalServer server(socketPath());
    UpdateManager manager(settings());
    manager.setUserId(42);
    m_log.clear();
    ASSERT_TRUE(manager.ensureConnected());
    EXPECT_TRUE(m_log.hasLine("First attempt to connect: true"));
    EXPECT_TRUE(manager.isConnected());
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.valid());

    const auto hello = service.next();
    ASSERT_TRUE(hello);
    const Message expected{"hello",
                           {{"version", "7_3_1_205"},
                            {"bundle", folder()},
                            {"application-path", program()},
                            {"application-dir", folder()},
                            {"file-filter", ""},
                            {"exe-name", "Zurered"},
                            {"user-id", "42"},
                            {"update-source", "zurered.com"},
                            {"gatewayapi-url", "https://api.zurered.com"},
                            {"analytics-url", "https://event.zurered.com"},
                            {"proxy-server", ""},
                            {"cleanup", "full"}}};
    EXPECT_EQ(*hello, expected);

    manager.setUserId(-7);
    setTargetVersion("8.0.1");
    manager.checkForUpdate();
    const auto second = service.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->parameters.count("cleanup"), 0u);
    EXPECT_EQ(second->parameters.at("user-id"), "-7");
    EXPECT_EQ(second->parameters.at("target-version"), "8_0_1");
    EXPECT_EQ(second->parameters.at("source-version"), "7_3_1_205");
}

TEST_F(UpdateManagerTest, TheUpdateSourceIsTheEndpointsHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://updates.zurered.com/api/v1/build", "zurered.com"},
        {"zurered.com/api", "zurered.com"},
        {"http://mirror.zurered.com", "mirror.zurered.com"},
    };
    testing::LocalServer server(socketPath());
    for (const auto& [endpoint, source] : cases) {
        UpdateManager::Settings withEndpoint = settings();
        withEndpoint.updateEndpoint = endpoint;
        UpdateManager manager(withEndpoint);
        ASSERT_TRUE(manager.connect());
        ServicePeer service(server.accept());
        const auto hello = service.next();
        ASSERT_TRUE(hello);
        EXPECT_EQ(hello->parameters.at("update-source"), source) << endpoint;
    }
}

TEST_F(UpdateManagerTest, AnswersOfTheServiceBecomeTheUpdateState) {
    testing::LocalServer server(socketPath());
    UpdateManager manager(settings());
    StateWatch watch(manager);
    ASSERT_TRUE(manager.connect());
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.next());

    const std::pair<const char*, UpdateState> cases[] = {
        {"update-force", UpdateState::Force},
        {"update-reinstall", UpdateState::Reinstall},
        {"update-force-ready", UpdateState::ForceReady},
        {"update-found", UpdateState::Found},
        {"update-close", UpdateState::Close},
        {"update-ready", UpdateState::Ready},
    };
    for (const auto& [type, state] : cases) {
        // Unknown and undecodable frames in between change nothing.
        ASSERT_TRUE(service.send("bay"));
        ASSERT_TRUE(service.send("update-finished"));
        ASSERT_TRUE(service.sendRaw("{not base64 json}"));
        ASSERT_TRUE(service.send(type));
        EXPECT_TRUE(watch.waitFor(state)) << type;
    }

    // The user's acceptance goes to the service.
    ActionRegistry::instance().invoke("accept-normal-update", "");
    ActionRegistry::instance().invoke("accept-force-update", "");
    const auto first = service.next();
    const auto second = service.next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->toJson(), R"({"type":"accept-normal-update","parameters":[]})");
    EXPECT_EQ(second->type, "accept-force-update");

    // Once the connection is gone, accepting sends nothing and breaks nothing.
    manager.shutdown();
    ActionRegistry::instance().invoke("accept-normal-update", "");
    EXPECT_FALSE(manager.isConnected());
}

TEST_F(UpdateManagerTest, NoticesOfTheServiceReachTheMainThread) {
    testing::LocalServer server(socketPath());
    BusContext context;
    std::atomic<int> relaunches{0};
    std::atomic<int> noUpdateNotices{0};
    std::thread::id noticeThread;
    UpdateManager::Settings withHooks = settings();
    withHooks.relaunch = [&] { ++relaunches; };
    withHooks.showNoUpdate = [&] {
        noticeThread = std::this_thread::get_id();
        ++noUpdateNotices;
    };
    UpdateManager manager(withHooks);
    ASSERT_TRUE(manager.connect());
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.next());

    m_log.clear();
    ASSERT_TRUE(service.send("update-failed"));
    ASSERT_TRUE(service.send("update-restart-after-disconnect"));
    for (int i = 0; i < 2000 && relaunches == 0; ++i) {
        if (context.bus.processTasks() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(relaunches, 1);
    EXPECT_TRUE(m_log.hasError("Updater: Download update failed"));

    // The notice waits a second of the frame loop's clock.
    ASSERT_TRUE(service.send("update-not-found"));
    ASSERT_TRUE(service.send("update-found"));
    StateWatch watch(manager);
    ASSERT_TRUE(watch.waitFor(UpdateState::Found));
    advanceMs(999);
    EXPECT_EQ(noUpdateNotices, 0);
    advanceMs(1);
    EXPECT_EQ(noUpdateNotices, 1);
    EXPECT_EQ(noticeThread, std::this_thread::get_id());
}

TEST_F(UpdateManagerTest, AConnectedNotifierThatSawReadyOpensNoSecondSocket) {
    testing::LocalServer server(socketPath());
    UpdateManager manager(settings());
    StateWatch watch(manager);
    UpdateNotifier notifier(&manager);
    ASSERT_TRUE(notifier.connect(kUpdateServicePipeName));
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.next());
    ASSERT_TRUE(service.send("update-ready"));
    ASSERT_TRUE(watch.waitFor(UpdateState::Ready));

    manager.setState(UpdateState::None);
    ASSERT_TRUE(notifier.connect(kUpdateServicePipeName));
    EXPECT_EQ(manager.state(), UpdateState::Ready);
    EXPECT_FALSE(server.accept(std::chrono::milliseconds(0)).valid());
}

TEST_F(UpdateManagerTest, WithoutAServiceTheTaskStartsOnceAndTheTimerRetries) {
    addProgram("ZureredUpdateTask");
    UpdateManager manager(settings());
    StateWatch watch(manager);
    m_log.clear();
    EXPECT_FALSE(manager.ensureConnected());
    EXPECT_TRUE(m_log.hasLine("First attempt to connect: false"));
    EXPECT_TRUE(m_log.hasLine("Update task is started true"));
    EXPECT_EQ(starts(1), std::vector<std::string>{"ZureredUpdateTask "});

    m_log.clear();
    advanceMs(UpdateManager::kReconnectIntervalMs);
    EXPECT_TRUE(m_log.hasLine("Update service is running: false"));
    EXPECT_TRUE(m_log.hasLine("Try to connect to update service: false"));
    EXPECT_EQ(watch.changes(), 2);

    // The service comes up: the next tick connects and says hello.
    testing::LocalServer server(socketPath());
    advanceMs(UpdateManager::kReconnectIntervalMs);
    EXPECT_TRUE(m_log.hasLine("Try to connect to update service: true"));
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.next());
    EXPECT_EQ(starts(1).size(), 1u);

    // A service that goes away is reconnected at the next tick.
    service.close();
    for (int i = 0; i < 1000 && manager.isConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(manager.isConnected());
    advanceMs(UpdateManager::kReconnectIntervalMs);
    ServicePeer again(server.accept());
    EXPECT_TRUE(again.next());
}

TEST_F(UpdateManagerTest, WhenTheTaskCannotStartASignedCopyOfTheServiceRuns) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool started;
        std::vector<std::string> starts;
        const char* logged;
    };
    const Case cases[] = {
        {"task starts", [&] { addProgram("ZureredUpdateTask"); }, true, {"ZureredUpdateTask "}, nullptr},
        {"task missing: the helper copy runs in console mode",
         [&] {
             addProgram("ZureredUpdateService");
             saveFile(m_install.file("ZureredUpdateServiceHelper"), std::string_view("an older copy"));
         },
         true,
         {"ZureredUpdateServiceHelper --nodaemon"},
         nullptr},
        {"task not signed",
         [&] { addProgram("ZureredUpdateTask", false); },
         false,
         {},
         "Signature error file"},
        {"service not signed",
         [&] { addProgram("ZureredUpdateService", false); },
         false,
         {},
         "Signature error file"},
        {"no service to copy",
         [] {},
         false,
         {},
         "Cannot make copy of ZureredUpdateService. Execution failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"ZureredUpdateTask", "ZureredUpdateService", "ZureredUpdateServiceHelper"}) {
            std::filesystem::remove(m_install.file(name));
            std::filesystem::remove(m_install.file(std::string(name) + ".sig"));
        }
        std::filesystem::remove(marker());
        m_warnings.clear();
        c.prepare();
        m_log.clear();
        EXPECT_EQ(startUpdateTask(program()), c.started);
        if (c.started)
            EXPECT_EQ(starts(1), c.starts);
        else
            EXPECT_FALSE(fileExists(marker()));
        if (c.logged)
            EXPECT_TRUE(m_log.hasError(c.logged));
        EXPECT_EQ(m_warnings.size(),
                  std::string(c.logged ? c.logged : "").rfind("Signature", 0) == 0 ? 1u : 0u);
    }
}

TEST_F(UpdateManagerTest, AVersionWithoutThreeNumbersSendsNoHello) {
    setProgramVersion("1.2");
    testing::LocalServer server(socketPath());
    UpdateManager manager(settings());
    m_log.clear();
    ASSERT_TRUE(manager.connect());
    EXPECT_TRUE(m_log.hasError("Updater: can't extract product version info for " + program()));
    ServicePeer service(server.accept());
    ActionRegistry::instance().invoke("accept-normal-update", "");
    const auto first = service.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, "accept-normal-update");
}

TEST_F(UpdateManagerTest, ProxyCredentialsAreEscapedAndSealedForTheService) {
    testing::LocalServer server(socketPath());
    UpdateManager manager(settings());
    ASSERT_TRUE(manager.connect());
    ServicePeer service(server.accept());
    ASSERT_TRUE(service.next());

    setProxySetting("proxy.example:3128");
    const auto plain = service.next();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->parameters.at("proxy-server"), "proxy.example:3128");

    setProxySetting("us er:p@ss:w/rd@proxy.example:3128");
    const auto sealed = service.next();
    ASSERT_TRUE(sealed);
    const std::string value = sealed->parameters.at("proxy-server");
    ASSERT_EQ(value.rfind("sealed:", 0), 0u);
    EXPECT_EQ(value.find("p@ss"), std::string::npos);
    const std::string bytes = base64Decode(value.substr(7));
    const auto opened = platform::ProtectedData::unprotect(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::string(opened->begin(), opened->end()), "us%20er:p%40ss%3Aw%2Frd@proxy.example:3128");
}

} // namespace
} // namespace F2
