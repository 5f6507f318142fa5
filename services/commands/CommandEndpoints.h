#pragma once

#include <string>

namespace F2 {

// The addresses the commands' HTTP requests go to besides the API host of the start-up's network settings.
// Any thread: reads take a copy under a lock.
struct CommandEndpoints {
    // The base of "log/custom-event"; empty: the API base.
    std::string statisticsBaseUrl;
    // Full addresses of the authentication and billing hosts, which count as the platform's own.
    std::string authBaseUrl;
    std::string billingBaseUrl;
};

CommandEndpoints commandEndpoints();
void setCommandEndpoints(CommandEndpoints endpoints);

// The API scheme of the network settings, "//", the API host (the built-in one until the start-up names
// another) and "/".
std::string apiBaseUrl();
std::string statisticsBaseUrl();
// The host of the websocket address given at start-up, else the API host.
std::string websocketHost();

// The websocket API's address: the one given at start-up, else "wss://" + websocketHost() +
// ":443/echo/websocket".
std::string websocketAddress();

// True when the address's host is none of the API, authentication and billing hosts: such requests carry
// no session cookies.
bool isForeignHost(const std::string& url);

} // namespace F2
