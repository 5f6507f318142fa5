#pragma once

#include <cstdint>
#include <string>

namespace F2 {

class MVConfiguration;

// The start-up switch values, process-wide, set once from the command line before the window exists.
struct StartupSwitches {
    bool developerMode = false;
    bool debugMode = false;
    bool showFps = false;
    bool useD3d9 = false;
    bool virtualKeyboard = false;
    bool emulateTouch = false;
    bool crashMode = false;
    std::int64_t vsyncRate = -1; // as given; the core checks the range
    int sleepDelay = 1200;
    // Multiplies the durations of the UI animations; divides those of the property transitions.
    float animationSpeedFactor = 1.0f;
    float transitionSpeedFactor = 1.0f;
    std::string showActiveIdAndType;
    std::string balanceId;
    std::string locale;
    std::string libname;
    std::string testId;
    std::string updVer;
    std::string datacenterId;
    std::string testHost = "127.0.0.1";
    std::string testPort = "9680";
    // A demo screen opened in place of the first screen ("html", "gallery", "models", or "settings" with an optional "/<page>"); empty for none.
    std::string screen;
};

StartupSwitches& startupSwitches();

// Applies the switches of the command-line configuration; a switch not given keeps its value. The
// developer switches count only in developer mode. "debug-mode" turns every logger to trace. In developer
// mode "anim-speed" (1 by default) and "transition-speed" (by default 1 divided by the animation factor) are
// handed to the animation engine.
void readLocalSwitches(const MVConfiguration& configuration);

// The network switches: "target-host" (the API host, "https://" or "http://" in front choosing the
// scheme, a trailing "/" dropped), "target-ws", "proxy" and "ca-file" (else the ZURERED_CA_FILE
// environment variable). A switch not given keeps the value before.
void readNetworkSwitches(const MVConfiguration& configuration);

// The platform's integration host: "int." and the built-in host.
std::string integrationHost();
// True when some argument after the program name containing "-target-host" is followed by an argument
// containing the integration host; chooses the crash-report environment.
bool hasIntegrationTargetHost(int argc, const char* const* argv);

} // namespace F2
