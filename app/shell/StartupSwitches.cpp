#include "app/shell/StartupSwitches.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppInfo.h"
#include "engine/core/CommandLine.h"
#include "engine/io/MVConfiguration.h"
#include "engine/ui/animation/IAnimation.h"
#include "engine/ui/animation/TransitionTimer.h"

#include <cstdlib>
#include <string_view>

namespace F2 {

StartupSwitches& startupSwitches() {
    static StartupSwitches switches;
    return switches;
}

void readNetworkSwitches(const MVConfiguration& configuration) {
    std::string host = apiHost().empty() ? std::string(builtInPlatformHost) : apiHost();
    host = configuration.getString("target-host", host);
    if (host.rfind("http://", 0) == 0) {
        host.erase(0, 7);
        setApiScheme("http:");
    } else {
        if (host.rfind("https://", 0) == 0)
            host.erase(0, 8);
        setApiScheme("https:");
    }
    if (!host.empty() && host.back() == '/')
        host.pop_back();
    setApiHost(host);
    setTargetWebSocketUrl(configuration.getString("target-ws", targetWebSocketUrl()));
    setProxySetting(configuration.getString("proxy", proxySetting()));
    const char* caFileVariable = std::getenv("ZURERED_CA_FILE");
    setCaFilePath(configuration.getString("ca-file", caFileVariable ? caFileVariable : caFilePath()));
    if (!caFilePath().empty())
        getLogger().info("Trusting the certificate authorities in '{}'", caFilePath());
}

void readLocalSwitches(const MVConfiguration& configuration) {
    StartupSwitches& s = startupSwitches();
    const auto text = [&](const char* name, std::string& value) {
        value = configuration.getString(name, value);
    };
    const auto flag = [&](const std::string& name, bool& value) {
        value = configuration.getBool(name, value);
    };
    const auto number = [&](const char* name, int& value) {
        value = static_cast<int>(configuration.getInt(name, value));
    };

    text("show-active-id-and-type", s.showActiveIdAndType);
    text("balanceId", s.balanceId);
    text("locale", s.locale);
    flag("use-d3d9", s.useD3d9);
    text("libname", s.libname);
    text("test-id", s.testId);
    text("test-host", s.testHost);
    text("test-port", s.testPort);
    text("screen", s.screen);

    flag(developerModeSwitchName(), s.developerMode);
    flag("debug-mode", s.debugMode);
    flag("show-fps", s.showFps);
    s.vsyncRate = configuration.getInt("vsync-rate", s.vsyncRate);

    readNetworkSwitches(configuration);

    if (s.developerMode) {
        text("upd-ver", s.updVer);
        text("datacenter-id", s.datacenterId);
        flag("virtual-keyboard", s.virtualKeyboard);
        number("sleep-delay", s.sleepDelay);
        flag("emulate-touch", s.emulateTouch);
        flag("crash-mode", s.crashMode);
        s.animationSpeedFactor = static_cast<float>(configuration.getFloat("anim-speed", 1.0));
        setAnimationDurationScale(s.animationSpeedFactor);
        setTransitionSpeed(
            static_cast<float>(configuration.getFloat("transition-speed", 1.0 / s.animationSpeedFactor)));
        s.transitionSpeedFactor = transitionSpeed();
    }

    if (s.debugMode)
        setLogLevel(spdlog::level::trace);
}

std::string integrationHost() {
    return "int." + std::string(builtInPlatformHost);
}

bool hasIntegrationTargetHost(int argc, const char* const* argv) {
    if (argc <= 0 || !argv)
        return false;
    const std::string host = integrationHost();
    for (int i = 1; i + 1 < argc; ++i) {
        if (!argv[i] || !argv[i + 1])
            continue;
        if (std::string_view(argv[i]).find("-target-host") != std::string_view::npos &&
            std::string_view(argv[i + 1]).find(host) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace F2
