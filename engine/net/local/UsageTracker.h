#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace F2 {

// The settings of the usage-analytics collector and this installation's identity as the collector knows it.
// Nothing here sends anything: the record is held and kept current. Main thread only.
class UsageTracker {
public:
    struct ScreenMetrics {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The render target: the screen size times the screen scale.
        std::int32_t targetWidth = 0;
        std::int32_t targetHeight = 0;
    };
    // What configure reads of the rest of the program; the application core supplies it.
    struct Environment {
        std::function<std::optional<ScreenMetrics>()> screen;
        std::string buildVersion;
    };

    static UsageTracker& instance();
    static void setEnvironment(Environment environment);

    // Sets the tracking id and application name (also when empty), the client and user ids when given, the
    // language from the current locale, the screen and viewport sizes, and the build version when known.
    void configure(std::string appName, std::string trackingId, std::string clientId, std::string userId);
    // Each when not empty.
    void setAppIdAndVersion(std::string appId, std::string appVersion);

    std::string userAgent;
    std::string clientId;
    std::string userId;
    std::string sourceLabel;
    std::string collectorUrl = "http://collector.zurered.com/collect";
    std::string protocolVersion = "1";
    std::string trackingId;
    std::string screenResolution = "1x1";
    std::string viewportSize = "1x1";
    std::string language = "en";
    std::string appName = "APP";
    std::string appId = "com.app.my";
    std::string appVersion = "1.0";
};

// A new client id from the system's random source: 36 characters, upper-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12 joined by "-". Empty, logged, when the random source fails.
std::string generateClientId();

} // namespace F2
