#pragma once

#include <string>

namespace F2 {

// Where the commands' HTTP requests go. The start-up sets them from the endpoint settings; until then
// the built-in platform address stands. Any thread: reads take a copy under a lock.
struct CommandEndpoints {
    // With its colon: "https:", or "http:" for a platform given with "http://".
    std::string apiScheme;
    // The platform host of the HTTP API, optionally with ":port".
    std::string targetHost;
    // The base of "log/custom-event"; empty: the API base.
    std::string statisticsBaseUrl;
    // The websocket host, reported in the performance line; empty: the target host.
    std::string websocketHost;
    // Full addresses of the authentication and billing hosts, which count as the platform's own.
    std::string authBaseUrl;
    std::string billingBaseUrl;
};

CommandEndpoints commandEndpoints();
void setCommandEndpoints(CommandEndpoints endpoints);

// apiScheme + "//" + targetHost + "/".
std::string apiBaseUrl();
std::string statisticsBaseUrl();
std::string websocketHost();

// The host (without port) of an address such as "https://host:443/path"; empty when there is none.
std::string hostOfUrl(const std::string& url);
// True when the address's host is none of the API, authentication and billing hosts: such requests carry
// no session cookies.
bool isForeignHost(const std::string& url);

} // namespace F2
