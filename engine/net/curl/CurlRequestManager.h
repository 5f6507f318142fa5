#pragma once

#include "engine/net/http/IRequestManager.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2 {
class ThreadPool;
}

namespace F2::core::http {
class CookieJar;
class HttpCache;
} // namespace F2::core::http

namespace F2::core::http::curl {

class CurlHandlePool;
class CurlResponse;

// The program's HTTP client over libcurl: each request runs as one blocking transfer on one of its
// worker threads. The cookie jar, the HTTP cache and the handle pool are the process's unless the options
// name others (tests).
class CurlRequestManager : public IRequestManager {
public:
    struct Options {
        // 0: the larger of the hardware threads and 4.
        std::size_t workerCount = 0;
        std::shared_ptr<CookieJar> cookieJar;
        std::shared_ptr<HttpCache> httpCache;
        CurlHandlePool* handlePool = nullptr;
        // Empty: the built-in list of public sites.
        std::vector<std::string> connectivityProbeUrls;
        // A transfer slower than this many bytes a second for this many seconds ends in Timeout, so an
        // answer that trickles in cannot hold a worker for ever.
        long stallBytesPerSecond = 64;
        long stallSeconds = 60;
    };

    CurlRequestManager();
    explicit CurlRequestManager(Options options);
    // Stops the workers: queued requests never run, running transfers end first.
    ~CurlRequestManager() override;

    // The process-wide jar and cache, made on first use.
    static std::shared_ptr<CookieJar> processCookieJar();
    static std::shared_ptr<HttpCache> processHttpCache();
    // The four public home pages the connectivity check asks by default.
    static const std::vector<std::string>& defaultConnectivityProbeUrls();

    HttpCache& httpCache() override;
    CookieJar& cookieJar() override;
    std::shared_ptr<IResponse> get(const Request& request) override;
    std::shared_ptr<IResponse> head(const Request& request) override;
    std::shared_ptr<IResponse> requestUnsupported(const Request& request) override;
    std::shared_ptr<IResponse> post(const Request& request, MultiPartData* parts) override;
    std::shared_ptr<IResponse> post(const Request& request, const std::vector<std::uint8_t>& bytes) override;
    std::shared_ptr<IResponse> post(const Request& request, io::IODevice* device) override;
    std::shared_ptr<IResponse> put(const Request& request, MultiPartData* parts) override;
    std::shared_ptr<IResponse> put(const Request& request, const std::vector<std::uint8_t>& bytes) override;
    std::shared_ptr<IResponse> put(const Request& request, io::IODevice* device) override;
    void checkConnectivity(std::function<void(bool)> callback) override;

    // The cache key of a request: its URI, marked with the cookies and credentials it carries.
    std::string cacheKeyFor(const Request& request);
    std::size_t workerCount() const;

private:
    std::shared_ptr<CurlResponse> create(const Request& request);
    std::shared_ptr<IResponse> start(std::shared_ptr<CurlResponse> response, int kind);
    // POST or PUT with the body copied (bytes) or referred to (device, parts).
    template <typename Body> std::shared_ptr<IResponse> send(const Request& request, Body body, int kind);
    void transfer(const std::shared_ptr<CurlResponse>& response, int kind);
    void startProbe(std::size_t index);
    void probeFinished(IResponse& response, std::size_t index);

    Options m_options;
    std::unique_ptr<ThreadPool> m_pool;
    std::mutex m_mutex;
    std::vector<std::function<void(bool)>> m_pendingConnectivity;
    std::weak_ptr<CurlResponse> m_probe;
    // The transfers handed to the pool. Those it never ran when the manager goes never finish: their
    // handlers, which often keep the response alive, are released then.
    std::mutex m_startedMutex;
    std::vector<std::weak_ptr<CurlResponse>> m_started;
};

} // namespace F2::core::http::curl
