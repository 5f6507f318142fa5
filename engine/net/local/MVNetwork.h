#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace F2 {

namespace core::http {
class IRequestManager;
}

// The engine's HTTP shortcuts over the core's request manager: the platform API's cookies, a text fetch
// and a file upload. The callbacks reach the main thread as bus tasks when a bus is registered (the
// program's case), else they run on the transfer's worker thread.
class MVNetwork {
public:
    virtual ~MVNetwork() = default;

    // The process-wide instance, made on first use (on the main thread, at start-up).
    static MVNetwork& instance();

    // A cookie of the API host's domain (and its sub-domains) in the jar when the call returns.
    void setCookie(const std::string& name, const std::string& value);
    // The value of the first jar cookie of that name that goes to the API host; "" when none.
    std::string getCookie(const std::string& name);
    // GET; `onBody` gets the whole body (of an error answer too; nothing after a cancelled request).
    void fetchText(const std::string& url, std::function<void(std::string)> onBody,
                   const std::map<std::string, std::string>& headers, bool noCookies, bool noCache);
    // A multipart/form-data POST of one file part. `onDone` gets the status and body, or (0, "") at once
    // when the file cannot be opened; `onProgress` gets (sent, to send) whenever there is something to send.
    void uploadFile(const std::string& url, const std::string& path,
                    std::function<void(std::int32_t, std::string)> onDone,
                    std::function<void(std::uint64_t, std::uint64_t)> onProgress);

    // The core's manager, or one of the facade's own when no core is registered.
    core::http::IRequestManager& requestManager();

private:
    MVNetwork() = default;
};

} // namespace F2
