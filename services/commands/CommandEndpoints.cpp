#include "services/commands/CommandEndpoints.h"

#include "engine/core/AppInfo.h"

#include <mutex>

namespace F2 {

namespace {

struct Endpoints {
    std::mutex mutex;
    CommandEndpoints values{std::string(builtInHttpScheme), std::string(builtInPlatformHost), {}, {}, {}, {}};
};

Endpoints& endpoints() {
    static Endpoints* instance = new Endpoints(); // read by HTTP workers until the process ends
    return *instance;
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
    const CommandEndpoints values = commandEndpoints();
    return values.apiScheme + "//" + values.targetHost + "/";
}

std::string statisticsBaseUrl() {
    const CommandEndpoints values = commandEndpoints();
    return values.statisticsBaseUrl.empty() ? values.apiScheme + "//" + values.targetHost + "/"
                                            : values.statisticsBaseUrl;
}

std::string websocketHost() {
    const CommandEndpoints values = commandEndpoints();
    return values.websocketHost.empty() ? hostOfUrl("//" + values.targetHost) : values.websocketHost;
}

std::string hostOfUrl(const std::string& url) {
    std::size_t start = url.find("//");
    start = start == std::string::npos ? 0 : start + 2;
    const std::size_t end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isForeignHost(const std::string& url) {
    const std::string host = hostOfUrl(url);
    const CommandEndpoints values = commandEndpoints();
    for (const std::string& own : {apiBaseUrl(), values.authBaseUrl, values.billingBaseUrl}) {
        if (!own.empty() && hostOfUrl(own) == host)
            return false;
    }
    return true;
}

} // namespace F2
