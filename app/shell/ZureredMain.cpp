// The entry of the desktop client: crash reporting, the platform core, the command line, the data
// folder and log, the window, the message bus and the application object, then the main loop.
#include "app/shell/ApplicationVoz.h"
#include "app/shell/DesktopConfig.h"
#include "app/shell/FrameRenderer.h"
#include "app/shell/MainElementTree.h"
#include "app/shell/StartupConfig.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/ViewEffects.h"
#include "engine/base/Logger.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/core/AppInfo.h"
#include "engine/core/CommandLine.h"
#include "engine/core/LocalStorage.h"
#include "engine/core/SentryDesktop.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/forms/ComboBox.h"
#include "engine/ui/forms/FormWidgetTags.h"
#include "engine/ui/html/HtmlViewTags.h"
#include "engine/ui/itemviews/ItemViewTags.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/treeview/TreeViewTags.h"
#include "engine/ui/widgets/InputState.h"
#include "services/bootstrap/AmplitudeService.h"
#include "services/bootstrap/ApplicationStatisticsService.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/bootstrap/TranslationsService.h"
#include "services/features/FeaturesService.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/settings/UserSettingsService.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace F2;

void onTerminationSignal(int) {
    AppCoreCommon::requestExitFromSignal();
}

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void startCrashReporting(int argc, const char* const* argv) {
    SentryDesktop& sentry = SentryDesktop::instance();
    sentry.setEnvironment(std::string(hasIntegrationTargetHost(argc, argv)
                                          ? SentryDesktop::kIntegrationEnvironment
                                          : SentryDesktop::kProductionEnvironment));
    sentry.setRelease(std::string(programVersion));
    // The report endpoint is a deployment setting; without one, reports wait on disk.
    if (const char* dsn = std::getenv("ZURERED_CRASH_DSN"); dsn && *dsn)
        sentry.setDsn(dsn);
    if (!sentry.init())
        getLogger().warn("Crash reporting is not available");
}

platform::WindowConfig windowConfig(const AppCore& core, const MVConfiguration& configuration) {
    platform::WindowConfig config;
    config.title = std::string(productName);
    config.openGL = true;
    const std::string stored = core.readDataFile(DesktopConfig::fileName);
    const auto desktop = DesktopConfig::parse(stored);
    if (!desktop && !stored.empty())
        getLogger().warn("Ignoring '{}': it is not a window placement", DesktopConfig::fileName);
    if (desktop) {
        if (desktop->hasGeometry) {
            config.x = desktop->x;
            config.y = desktop->y;
            config.width = desktop->width;
            config.height = desktop->height;
        }
        config.maximized = desktop->maximized;
        config.fullScreen = desktop->fullScreen;
    }
    if (configuration.contains("rect")) {
        const WindowRect rect = parseWindowRect(configuration.getString("rect"));
        if (rect.valid) {
            config.x = rect.x;
            config.y = rect.y;
            config.width = rect.width;
            config.height = rect.height;
        } else {
            getLogger().warn("Ignoring -rect '{}': expected x,y,width,height",
                             configuration.getString("rect"));
        }
    }
    config.fullScreen = configuration.getBool("fullscreen", config.fullScreen);
    return config;
}

// The window opens where it is asked to (within the screens), or else where it opens by default: a stored
// or given placement never keeps the program from starting.
bool openMainWindow(AppCoreWindows& core, const platform::WindowConfig& config) {
    if (core.openWindow(config))
        return true;
    platform::WindowConfig fallback;
    fallback.title = config.title;
    fallback.openGL = config.openGL;
    if (config.x == fallback.x && config.y == fallback.y && config.width == fallback.width &&
        config.height == fallback.height && config.maximized == fallback.maximized &&
        config.fullScreen == fallback.fullScreen)
        return false;
    getLogger().warn("Opening the main window at its default placement");
    return core.openWindow(fallback);
}

void saveDesktopConfig(AppCoreWindows& core) {
    const platform::IPlatformWindow* window = core.window();
    if (!window)
        return;
    const platform::WindowRect geometry = window->geometry();
    DesktopConfig desktop;
    desktop.x = geometry.x;
    desktop.y = geometry.y;
    desktop.width = geometry.width;
    desktop.height = geometry.height;
    desktop.hasGeometry = true;
    desktop.maximized = window->isMaximized();
    desktop.fullScreen = core.isFullScreen();
    core.writeDataFile(DesktopConfig::fileName, desktop.toJson());
}

int runZurered(int argc, const char* const* argv, const CommandLineResult& commandLine) {
    startCrashReporting(argc, argv);
    preferDiscreteGpu();
    installTerminationHandlers();

    AppCoreWindows core;
    core.setStarting(true);

    const std::string updateFolder = appendPathComponent(core.dataFolder(), "update");
    if (fileExists(updateFolder)) {
        // There is no relauncher to apply an update here; the program goes on with what it has.
        getLogger().warn("Update folder '{}' found", updateFolder);
        core.relaunch({});
    }

    const MVConfiguration& configuration = commandLine.configuration;
    readLocalSwitches(configuration);

    const bool dataFolderReady = core.ensureDataFolder();
    if (!dataFolderReady) {
        std::fprintf(
            stderr,
            "Zurered: the data folder '%s' cannot be created or written to; running without a log file "
            "and without saving settings\n",
            core.dataFolder().c_str());
    } else if (!openLogFile(appendPathComponent(core.dataFolder(), "log.txt"))) {
        std::fprintf(stderr, "Zurered: cannot write the log file in '%s'; logging to standard error only\n",
                     core.dataFolder().c_str());
    }
    getLogger().info("Starting {} {}", productName, programVersion);
    getLogger().info("User agent: {}", buildUserAgent());
    getLogger().info("Data folder: {}", core.dataFolder());
    if (startupSwitches().debugMode)
        getLogger().info("Win version: {}", platform::SystemInfo::osVersionName());

    core.setLocalStorage(
        std::make_unique<LocalStorage>(appendPathComponent(core.dataFolder(), LocalStorage::fileName)));
    StartupConfig stored = StartupConfig::read(core);
    const std::int64_t userId = stored.intValue("user_id");
    if (userId != 0) {
        getLogger().debug("Stored user id {}", userId);
        SentryDesktop::instance().setUser(userId);
    }

    if (!openMainWindow(core, windowConfig(core, configuration))) {
        std::fprintf(stderr, "Zurered: cannot open the main window\n");
        return 1;
    }
    core.window()->show();
    getLogger().info("Main window opened");

    core.setRendererSwitches(startupSwitches().vsyncRate, startupSwitches().useD3d9);
    FrameRenderer frameRenderer;
    frameRenderer.start(core);
    UIDebugSwitches::developerMode() = startupSwitches().developerMode;
    InputState::instance().setTouchEmulation(startupSwitches().emulateTouch);
    core.setVirtualKeyboardMode(startupSwitches().virtualKeyboard);
    // The widgets' classes, tags and attribute tables, before the first layout is read.
    registerBasicWidgets();
    registerRichWidgets();
    registerFormWidgets();
    New::DefaultComboBoxAnimator::setItemsEntrance(animateChildrenFlipIn);
    registerTreeView();
    registerHtmlView();
    registerItemViews();
    auto elements = std::make_unique<MainElementTree>();

    // The core holds the only reference, so that its release stops the services.
    auto sharedRegistry = std::make_shared<services::ServiceRegistry>();
    services::ServiceRegistry* registry = sharedRegistry.get();
    core.setServiceRegistry(std::move(sharedRegistry));
    auto messageQueueService = std::make_unique<services::MessageQueueService>();
    services::MessageQueueService* messageQueue = messageQueueService.get();
    if (!registry->registerService(std::move(messageQueueService))) {
        getLogger().critical("Cannot start the message queue service");
        return 1;
    }
    core.setMessageQueue(messageQueue->queue());
    // Before anything asks whether a feature is on: until the platform's list comes, the flags answer from
    // the last run's cached list or the built-in defaults.
    if (!registry->registerService(std::make_unique<services::FeaturesService>()))
        getLogger().error("Cannot start the feature flag service");
    registry->registerService(std::make_unique<services::TranslationsService>());
    registry->registerService(std::make_unique<services::ApplicationStatisticsService>());
    // The product-analytics sender only where a key is configured.
    if (!ServerEndpoints::values().amplitudeApiKeys.empty())
        registry->registerService(std::make_unique<services::AmplitudeService>());
    // The trader's settings: asked for after each login, mirrored per account in the data folder.
    if (!registry->registerService(std::make_unique<services::UserSettingsService>()))
        getLogger().error("Cannot start the user settings service");

    auto application = std::make_shared<ApplicationVoz>(core, std::move(stored));
    core.setApplication(application, [app = application.get()] { app->exit(); });
    application.reset();
    core.setStarting(false);
    AppCoreCommon::application()->run();
    getLogger().flush();

    core.run();

    getLogger().info("Shutting down");
    if (dataFolderReady)
        saveDesktopConfig(core);
    core.exitApp();
    core.releaseApplication();
    core.releaseRequestManager();
    core.setMessageQueue(nullptr);
    core.releaseServiceRegistry();
    elements.reset();
    frameRenderer.stop(core);
    core.closeWindow();
    getLogger().info("Shutdown complete");
    getLogger().flush();
    SentryDesktop::instance().flush(std::chrono::seconds(2));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Help and bad switches are answered before anything is set up or written.
    const CommandLineResult commandLine = parseCommandLine(argc, argv);
    if (commandLine.status == CommandLineResult::Status::HelpRequested) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (commandLine.status == CommandLineResult::Status::UnknownSwitch) {
        std::fputs(usageText().c_str(), stderr);
        std::fprintf(stderr, "\nZurered: unknown switch '-%s'\n", commandLine.unknownSwitch.c_str());
        if (MVConfiguration::toInt(commandLine.unknownSwitch) != 0 || commandLine.unknownSwitch == "0")
            std::fputs(
                "Zurered: a value that begins with '-' is read as the next switch; leave the switch out "
                "to keep its default\n",
                stderr);
        return 2;
    }
    return runZurered(argc, argv, commandLine);
}
