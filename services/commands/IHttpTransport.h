#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

// The HTTP client as the command model uses it: GET and POST with a completion that receives the body,
// and the connectivity check. The networking layer's request manager stands behind it in the program;
// completions run on its worker threads.
class IHttpTransport {
public:
    struct Request {
        std::string url;
        // Sent after "?" when not empty.
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        // -1 leaves the client's default.
        std::int32_t maxRedirects = -1;
        // A host that is not the platform's: no session cookies go out.
        bool foreignHost = false;
    };
    // Called once with whatever body arrived (empty on failure); no status is inspected.
    using Completion = std::function<void(const std::string& body)>;

    virtual ~IHttpTransport() = default;
    // An empty completion: the outcome is ignored.
    virtual void get(const Request& request, Completion completion) = 0;
    virtual void post(const Request& request, const std::string& body, Completion completion) = 0;
    // The callback receives whether the internet can be reached.
    virtual void checkConnectivity(std::function<void(bool)> callback) = 0;
};

// The process's HTTP client for the commands; null until the start-up installs one. Any thread.
std::shared_ptr<IHttpTransport> httpTransport();
void setHttpTransport(std::shared_ptr<IHttpTransport> transport);

} // namespace F2
