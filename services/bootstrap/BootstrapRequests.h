#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

class MVMessageData;
namespace core::http {
class IResponse;
class Uri;
} // namespace core::http

// The requests the client makes before and right after a sign-in: the API configuration, app-init and the
// company of the user's country, with their retries, and the small request helpers other services use.
// Answers arrive on the HTTP client's workers and are handed to the main thread as tasks on the bus before
// anything reads them; their outcomes are announced on the bus (BootstrapEvents.h).
class BootstrapRequests {
public:
    // How often the configuration is asked again, with the delay doubling from 1000 ms, before the
    // start-up gives up and shows the login; a sign-in runs the start-up again.
    static constexpr std::int32_t kConfigurationRetries = 5;
    static constexpr std::int64_t kConfigurationRetryMaxMs = 30000;
    // App-init: one request and this many retries, 2000 ms apart.
    static constexpr std::int32_t kAppInitRetries = 4;

    // A finished transfer, read on the worker that finished it.
    struct Answer {
        std::int32_t error = 0;
        std::int32_t status = 0;
        std::string errorText;
        std::string body;
    };

    static void requestApiConfiguration();
    // The same request after a sign-in; its answer only updates the settings.
    static void updateApiConfiguration();
    // Skipped (the answer applied at once) when the country is known.
    static void requestAppInit();
    static void updateCompany(std::int64_t countryId);
    static void sendAppLaunchEvent();

    // The URI's host is neither the API host nor the authorisation host: stored cookies stay home.
    static bool isForeignHost(const core::http::Uri& uri);
    // Puts the "platform", "platform_version" and "device_locale" cookies for the URL's domain in the jar.
    static void platformVersionInfo(const std::string& url);
    // The cookie domain of a host: a first label other than "int", "trade" or one beginning with "build"
    // is dropped while more than two labels remain (twice at most); address literals are kept whole.
    static std::string cookieDomain(const std::string& host);
    // Sends the request a record describes (path, base, method, body); null without a request manager.
    static std::shared_ptr<core::http::IResponse> postJsonRequest(const MVMessageData& message);
    static std::shared_ptr<core::http::IResponse> postJsonToUrl(const std::vector<std::uint8_t>& body,
                                                                const std::string& url);

    // Connects `handler` to the response's end; it runs on the main thread with what the transfer gave.
    static void onAnswer(const std::shared_ptr<core::http::IResponse>& response,
                         std::function<void(const Answer&)> handler);
    // Runs the task on the main thread, through the bus's task queue (at once when there is no bus).
    static void onMainThread(std::function<void()> task);
    // Sends a GET built by the request conventions; the handler runs on the main thread.
    static void get(const std::string& url, std::int64_t timeoutMs,
                    std::function<void(const Answer&)> handler);

    // The configuration answer of an alternative host was applied.
    static void configurationArrived();
    // Counts back to the start (tests).
    static void reset();
    static std::int32_t appInitFailures();
};

} // namespace F2
