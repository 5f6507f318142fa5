#include "services/bootstrap/ServerEndpoints.h"

#include "engine/base/ProcessValues.h"

#include <atomic>
#include <mutex>

namespace F2 {
namespace {

std::mutex& endpointsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& storedAuthUrl() {
    static std::string url;
    return url;
}

std::atomic<bool> configurationApplied{false};

} // namespace

std::string ServerEndpoints::apiScheme() {
    const std::string scheme = F2::apiScheme();
    return scheme.empty() ? std::string("https:") : scheme;
}

std::string ServerEndpoints::apiHost() {
    return F2::apiHost();
}

std::string ServerEndpoints::apiBaseUrl() {
    return apiScheme() + "//" + apiHost();
}

std::string ServerEndpoints::authUrl() {
    {
        std::lock_guard lock(endpointsMutex());
        if (!storedAuthUrl().empty())
            return storedAuthUrl();
    }
    return apiBaseUrl() + "/";
}

void ServerEndpoints::setAuthUrl(const std::string& url) {
    std::lock_guard lock(endpointsMutex());
    storedAuthUrl() = url.empty() || url.back() == '/' ? url : url + "/";
}

bool ServerEndpoints::isApiConfigurationApplied() {
    return configurationApplied.load();
}

void ServerEndpoints::setConfigurationApplied(bool applied) {
    configurationApplied.store(applied);
}

} // namespace F2
