#pragma once

#include "engine/net/http/IResponse.h"
#include "engine/net/http/Request.h"

#include <functional>
#include <memory>
#include <vector>

namespace F2::core::http {

class CookieJar;
class HttpCache;

// The program's HTTP client. Every request operation may be called from any thread and returns its
// response before anything is sent; the exchange runs later on a worker thread. A body given as a device
// or multipart data is only referred to: the caller keeps it alive until the response has finished.
class IRequestManager {
public:
    virtual ~IRequestManager() = default;

    // The process-wide cache and jar, made on first use.
    virtual HttpCache& httpCache() = 0;
    virtual CookieJar& cookieJar() = 0;

    // Answered at once from the cache when it holds a fresh copy.
    virtual std::shared_ptr<IResponse> get(const Request& request) = 0;
    virtual std::shared_ptr<IResponse> head(const Request& request) = 0;
    // Always empty; nothing is sent.
    virtual std::shared_ptr<IResponse> requestUnsupported(const Request& request) = 0;
    virtual std::shared_ptr<IResponse> post(const Request& request, MultiPartData* parts) = 0;
    // The bytes are copied.
    virtual std::shared_ptr<IResponse> post(const Request& request,
                                            const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::shared_ptr<IResponse> post(const Request& request, io::IODevice* device) = 0;
    virtual std::shared_ptr<IResponse> put(const Request& request, MultiPartData* parts) = 0;
    virtual std::shared_ptr<IResponse> put(const Request& request,
                                           const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::shared_ptr<IResponse> put(const Request& request, io::IODevice* device) = 0;
    // Whether the internet can be reached; concurrent callers share one probe. The callback runs once,
    // on a worker thread.
    virtual void checkConnectivity(std::function<void(bool)> callback) = 0;
};

} // namespace F2::core::http
