#pragma once

#include <string>

namespace F2 {

// The process-wide endpoint settings every address of the platform is built from. The API's scheme and
// host are the start-up's network settings (a target host replaces them); the configuration answer
// replaces the authorisation address. Reads and writes take a lock, so any thread may build addresses.
class ServerEndpoints {
public:
    // "https:" unless the platform was configured for plain HTTP.
    static std::string apiScheme();
    // The API's host name, optionally with ":port".
    static std::string apiHost();
    // scheme + "//" + host, without a trailing "/".
    static std::string apiBaseUrl();
    // The authorisation server's base address, ending with "/". Until an address is set: the API's own
    // scheme and host.
    static std::string authUrl();
    // The configuration's "auth_api" text; one "/" is appended when missing. Empty: back to the default.
    static void setAuthUrl(const std::string& url);
    // Whether the last configuration answer was applied; a logout clears it, so that the next sign-in
    // asks for the configuration again.
    static bool isApiConfigurationApplied();
    static void setConfigurationApplied(bool applied);
};

} // namespace F2
