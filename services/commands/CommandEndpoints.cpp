#include "services/commands/CommandEndpoints.h"

#include "engine/base/ProcessValues.h"
#include "engine/core/AppInfo.h"
#include "engine/net/http/Uri.h"

#include <mutex>

namespace F2 {

namespace {

struct Endpoints {
    std::mutex mutex;
    CommandEndpoints values;
};

Endpoints& endpoints() {
    static Endpoints* instance = new Endpoints(); // read by HTTP workers until the process ends
    return *instance;
}

std::string platformApiHost() {
    std::string host = apiHost();
    return host.empty() ? std::string(builtInPlatformHost) : host;
}

} // namespace

CommandEndpoints commandEndpoints() {
    std::lock_guard lock(endpoints().mutex);
    return endpoints().values;
}

void setCommandEndpoints(CommandEndpoints values) {
    std::lock_guard lock(endpoints().mutex);
    endpoints().values = std::move(values);
}

std::string apiBaseUrl() {
    return apiScheme() + "//" + platformApiHost() + "/";
}

std::string statisticsBaseUrl() {
    const std::string base = commandEndpoints().statisticsBaseUrl;
    return base.empty() ? apiBaseUrl() : base;
}

std::string websocketHost() {
    const std::string address = targetWebSocketUrl();
    return core::http::Uri(address.empty() ? apiBaseUrl() : address).host();
}

std::string websocketAddress() {
    const std::string address = targetWebSocketUrl();
    return address.empty() ? "wss://" + websocketHost() + ":443/echo/websocket" : address;
}

bool isForeignHost(const std::string& url) {
    const std::string host = core::http::Uri(url).host();
    const CommandEndpoints values = commandEndpoints();
    for (const std::string& own : {apiBaseUrl(), values.authBaseUrl, values.billingBaseUrl}) {
        if (!own.empty() && core::http::Uri(own).host() == host)
            return false;
    }
    return true;
}

} // namespace F2
