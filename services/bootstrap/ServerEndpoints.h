#pragma once

#include "engine/base/Signal.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

// The process-wide endpoint settings every address of the platform is built from. The API's scheme and
// host are the start-up's network settings (a target host replaces them, and the configuration answer
// may too); the hosts left empty here follow the API host. Reads and writes take a lock, so any thread may
// build addresses; the configuration answer itself is applied on the main thread.
class ServerEndpoints {
public:
    // Everything besides the API's scheme and host. An empty host means "the API host".
    struct Values {
        std::string authorizeHost;
        std::string integrationHost;
        std::string wsScheme = "wss";
        std::string wsHost;
        std::string wsPath = "/echo/websocket";
        std::string wsPort = "443";
        std::string translationsHost;
        std::string authUrl;
        std::string eventApiUrl;
        std::string chatApiUrl;
        std::string gatewayApiUrl;
        std::string billingApiUrl;
        std::string updateApiUrl;
        std::string termsUrl;
        std::string privacyUrl;
        std::string notificationApiUrl;
        std::string datacenterIdOverride;
        // The start-up switch "locale-host": the translation requests' host when not empty.
        std::string localeHostOverride;
        // Deployment settings: where the enciphered alternative address lists lie, in trying order, and
        // the hex text of their AES-256-GCM key.
        std::vector<std::string> alternativeListUrls;
        std::string alternativeListKey;
        // The product-analytics API's host ("host[:port]"), its keys by environment ("PROD", "INT") and
        // the internal test host name that selects "INT" when the target host contains it.
        std::string amplitudeHost;
        std::vector<std::pair<std::string, std::string>> amplitudeApiKeys;
        std::string internalTestHost;
    };

    // "https:" unless the platform was configured for plain HTTP.
    static std::string apiScheme();
    static void setApiScheme(const std::string& scheme);
    // The API's host name, optionally with ":port".
    static std::string apiHost();
    static void setApiHost(const std::string& host);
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

    // A copy of the settings, with the empty hosts already resolved to the API host.
    static Values values();
    // Changes the settings under the lock (the change must not read the settings itself).
    static void update(const std::function<void(Values&)>& change);
    // Back to the built-in values (tests).
    static void reset();

    // The host that answers the configuration request, and the host of the translation requests.
    static std::string authorizeHost() { return values().authorizeHost; }
    static std::string translationsHost() { return values().translationsHost; }
    // The websocket address "wss://host:port/path"; the start-up's websocket address when one was given.
    static std::string webSocketUrl();

    // Reads the configuration answer and updates the settings; false, with nothing changed, for a text
    // that is no JSON or has no "result". Reconnects the websocket's default channel when its address
    // changed while it is open. Main thread.
    static bool applyApiConfiguration(const std::string& text);

    // Emitted after the API's scheme or host changed.
    static signal<void()>& endpointsChanged();

private:
    static Values stored();
    static void store(Values values);
};

} // namespace F2
