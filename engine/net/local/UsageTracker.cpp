#include "engine/net/local/UsageTracker.h"

#include "engine/base/ProcessValues.h"
#include "engine/platform/Uuid.h"

#include <fmt/format.h>

namespace F2 {
namespace {

UsageTracker::Environment& environment() {
    static UsageTracker::Environment value;
    return value;
}

} // namespace

UsageTracker& UsageTracker::instance() {
    static auto* tracker = new UsageTracker(); // read until the process ends
    return *tracker;
}

void UsageTracker::setEnvironment(Environment value) {
    environment() = std::move(value);
}

void UsageTracker::configure(std::string newAppName, std::string newTrackingId, std::string newClientId,
                             std::string newUserId) {
    trackingId = std::move(newTrackingId);
    if (!newClientId.empty())
        clientId = std::move(newClientId);
    if (!newUserId.empty())
        userId = std::move(newUserId);
    language = currentLocaleName();
    if (environment().screen) {
        if (const std::optional<ScreenMetrics> screen = environment().screen()) {
            screenResolution = fmt::format("{}x{}", screen->width, screen->height);
            viewportSize = fmt::format("{}x{}", screen->targetWidth, screen->targetHeight);
        }
    }
    appName = std::move(newAppName);
    if (!environment().buildVersion.empty())
        appVersion = environment().buildVersion;
}

void UsageTracker::setAppIdAndVersion(std::string newAppId, std::string newAppVersion) {
    if (!newAppId.empty())
        appId = std::move(newAppId);
    if (!newAppVersion.empty())
        appVersion = std::move(newAppVersion);
}

std::string generateClientId() {
    // Never from the clock: installations that start in the same second must not share an id.
    const platform::Uuid id = platform::Uuid::createRandom();
    return id.isNil() ? std::string() : id.toString(true);
}

} // namespace F2
