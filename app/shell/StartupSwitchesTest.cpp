#include "app/shell/StartupSwitches.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/CommandLine.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/animation/TransitionTimer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace F2 {
namespace {

class StartupSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override { startupSwitches() = {}; }
    void TearDown() override {
        startupSwitches() = {};
        setAnimationDurationScale(1.0f);
        setTransitionSpeed(1.0f);
        setLogLevel(spdlog::level::info);
    }

    static void apply(std::vector<std::string> arguments) {
        readLocalSwitches(parseCommandLine(arguments).configuration);
    }
};

TEST_F(StartupSwitchesTest, IntegrationTargetHost) {
    const std::string integration = integrationHost();
    const struct {
        std::vector<std::string> argv;
        bool expected;
    } cases[] = {
        {{"Zurered"}, false},
        {{"Zurered", "-target-host", integration}, true},
        {{"Zurered", "-target-host", "https://" + integration + "/"}, true},
        {{"Zurered", "-locale", "en", "-target-host", integration}, true},
        {{"Zurered", "-target-host", "other.host"}, false},
        // The host must follow the switch, not precede it.
        {{"Zurered", integration, "-target-host"}, false},
        // The program name is never the switch.
        {{"-target-host", integration}, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv;
        for (const auto& argument : c.argv)
            argv.push_back(argument.c_str());
        EXPECT_EQ(hasIntegrationTargetHost(static_cast<int>(argv.size()), argv.data()), c.expected)
            << c.argv.back();
    }
    EXPECT_FALSE(hasIntegrationTargetHost(0, nullptr));
}

TEST_F(StartupSwitchesTest, VsyncRateIsKeptWholeForTheCoreToCheck) {
    apply({"-vsync-rate", "2147483648"});
    EXPECT_EQ(startupSwitches().vsyncRate, 2147483648);
}

TEST_F(StartupSwitchesTest, NetworkSwitchesAreKept) {
    const struct {
        const char* targetHost;
        const char* scheme;
        const char* host;
    } cases[] = {
        {"https://127.0.0.1:8443", "https:", "127.0.0.1:8443"},
        {"http://demo.example/", "http:", "demo.example"},
        {"demo.example", "https:", "demo.example"},
    };
    for (const auto& c : cases) {
        apply({"-target-host", c.targetHost});
        EXPECT_EQ(apiScheme(), c.scheme) << c.targetHost;
        EXPECT_EQ(apiHost(), c.host) << c.targetHost;
    }
    ::setenv("ZURERED_CA_FILE", "/from/environment.pem", 1);
    apply({"-target-ws", "wss://127.0.0.1:8443/echo/websocket", "-proxy", "p.example:3128"});
    EXPECT_EQ(apiHost(), "demo.example"); // kept
    EXPECT_EQ(targetWebSocketUrl(), "wss://127.0.0.1:8443/echo/websocket");
    EXPECT_EQ(proxySetting(), "p.example:3128");
    EXPECT_EQ(caFilePath(), "/from/environment.pem");
    apply({"-ca-file", "/from/switch.pem"});
    EXPECT_EQ(caFilePath(), "/from/switch.pem");
    ::unsetenv("ZURERED_CA_FILE");
    for (auto* reset : {&setApiHost, &setTargetWebSocketUrl, &setProxySetting, &setCaFilePath})
        reset("");
    setApiScheme("https:");
}

TEST_F(StartupSwitchesTest, DeveloperSwitchesNeedDeveloperMode) {
    apply({"-sleep-delay", "60", "-virtual-keyboard", "1", "-show-fps", "ON", "-vsync-rate", "2"});
    EXPECT_EQ(startupSwitches().sleepDelay, 1200);
    EXPECT_FALSE(startupSwitches().virtualKeyboard);
    EXPECT_TRUE(startupSwitches().showFps);
    EXPECT_EQ(startupSwitches().vsyncRate, 2);

    apply({"-" + developerModeSwitchName(), "true", "-sleep-delay", "60", "-virtual-keyboard", "1"});
    EXPECT_TRUE(startupSwitches().developerMode);
    EXPECT_EQ(startupSwitches().sleepDelay, 60);
    EXPECT_TRUE(startupSwitches().virtualKeyboard);
    // Switches not given keep their values.
    EXPECT_TRUE(startupSwitches().showFps);
    EXPECT_EQ(startupSwitches().testHost, "127.0.0.1");
    EXPECT_EQ(startupSwitches().testPort, "9680");
}

TEST_F(StartupSwitchesTest, AnimationSpeedsReachTheAnimationEngineInDeveloperMode) {
    apply({"-anim-speed", "4"});
    EXPECT_EQ(animationDurationScale(), 1.0f) << "not without developer mode";

    const std::string developer = "-" + developerModeSwitchName();
    apply({developer, "true", "-anim-speed", "4"});
    EXPECT_EQ(animationDurationScale(), 4.0f);
    EXPECT_EQ(transitionSpeed(), 0.25f) << "transitions slow down alike by default";

    apply({developer, "true", "-anim-speed", "2", "-transition-speed", "3"});
    EXPECT_EQ(animationDurationScale(), 2.0f);
    EXPECT_EQ(transitionSpeed(), 3.0f);
    EXPECT_EQ(startupSwitches().transitionSpeedFactor, 3.0f);
}

TEST_F(StartupSwitchesTest, DebugModeLogsEverything) {
    apply({"-debug-mode"});
    EXPECT_FALSE(startupSwitches().debugMode);
    EXPECT_EQ(getLogger().level(), spdlog::level::info);
    apply({"-debug-mode", "1"});
    EXPECT_TRUE(startupSwitches().debugMode);
    EXPECT_EQ(getLogger().level(), spdlog::level::trace);
}

} // namespace
} // namespace F2
