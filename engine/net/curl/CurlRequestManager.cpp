#include "engine/net/curl/CurlRequestManager.h"

#include "engine/base/ThreadPool.h"
#include "engine/net/curl/CurlHandlePool.h"
#include "engine/net/curl/CurlResponse.h"
#include "engine/net/curl/CurlTransfer.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/http/TrafficMask.h"
#include "engine/net/http/UrlPlaceholders.h"

#include <algorithm>
#include <thread>

namespace F2::core::http::curl {

CurlRequestManager::CurlRequestManager()
    : CurlRequestManager(Options()) {}

CurlRequestManager::CurlRequestManager(Options options)
    : m_options(std::move(options)) {
    if (m_options.workerCount == 0)
        m_options.workerCount = std::max<std::size_t>(std::thread::hardware_concurrency(), 4);
    if (m_options.connectivityProbeUrls.empty())
        m_options.connectivityProbeUrls = defaultConnectivityProbeUrls();
    m_pool = std::make_unique<ThreadPool>(m_options.workerCount);
}

CurlRequestManager::~CurlRequestManager() {
    m_pool.reset();
    std::vector<std::weak_ptr<CurlResponse>> started;
    {
        std::lock_guard lock(m_startedMutex);
        started.swap(m_started);
    }
    for (const auto& weak : started) {
        if (const auto response = weak.lock())
            response->disconnectAll();
    }
}

std::shared_ptr<CookieJar> CurlRequestManager::processCookieJar() {
    static const std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    return jar;
}

std::shared_ptr<HttpCache> CurlRequestManager::processHttpCache() {
    static const std::shared_ptr<HttpCache> cache = std::make_shared<HttpCache>();
    return cache;
}

const std::vector<std::string>& CurlRequestManager::defaultConnectivityProbeUrls() {
    static const std::vector<std::string> urls = {"https://www.wikipedia.org/", "https://www.debian.org/",
                                                  "http://example.com/", "https://www.kernel.org/"};
    return urls;
}

HttpCache& CurlRequestManager::httpCache() {
    if (m_options.httpCache)
        return *m_options.httpCache;
    return *processHttpCache();
}

CookieJar& CurlRequestManager::cookieJar() {
    if (m_options.cookieJar)
        return *m_options.cookieJar;
    return *processCookieJar();
}

std::size_t CurlRequestManager::workerCount() const {
    return m_options.workerCount;
}

std::string CurlRequestManager::cacheKeyFor(const Request& request) {
    // What makes an answer this user's own: the cookies that go with it and any credential header.
    std::string mark;
    if (!request.noCookies())
        mark = cookieJar().cookieText(request.uri());
    for (const auto& [name, value] : request.headers()) {
        if (isSecretName(name)) {
            mark += "\n" + name + ": " + value;
        }
    }
    return HttpCache::keyFor(request.uri(), mark);
}

std::shared_ptr<CurlResponse> CurlRequestManager::create(const Request& request) {
    Request copy = request;
    copy.setUri(Uri(expandUrlPlaceholders(request.uri().toString())));
    return std::make_shared<CurlResponse>(std::move(copy));
}

std::shared_ptr<IResponse> CurlRequestManager::start(std::shared_ptr<CurlResponse> response, int kind) {
    {
        std::lock_guard lock(m_startedMutex);
        std::erase_if(m_started, [](const std::weak_ptr<CurlResponse>& weak) { return weak.expired(); });
        m_started.push_back(response);
    }
    m_pool->enqueue([this, response, kind] { transfer(response, kind); });
    return response;
}

void CurlRequestManager::transfer(const std::shared_ptr<CurlResponse>& response, int kind) {
    HttpCache& cache = httpCache();
    CookieJar& jar = cookieJar();
    CurlTransfer::Settings settings;
    // A secret address is no key of the cache either.
    const Request request = response->request();
    if (!request.secretQuery())
        settings.cacheKey = cacheKeyFor(request);
    settings.stallBytesPerSecond = m_options.stallBytesPerSecond;
    settings.stallSeconds = m_options.stallSeconds;
    CurlHandlePool& pool = m_options.handlePool ? *m_options.handlePool : CurlHandlePool::instance();
    CurlTransfer::run(response, kind, jar, cache, pool, settings);
}

std::shared_ptr<IResponse> CurlRequestManager::get(const Request& request) {
    auto response = create(request);
    if (request.secretQuery())
        return start(std::move(response), CurlResponse::Get);
    HttpCache& cache = httpCache();
    const std::string key = cacheKeyFor(response->request());
    if (cache.isFresh(key, cache.cacheFilePath(key), response->request().headers())) {
        response->answerFromCache(cache, key);
        return response;
    }
    return start(std::move(response), CurlResponse::Get);
}

std::shared_ptr<IResponse> CurlRequestManager::head(const Request& request) {
    return start(create(request), CurlResponse::Head);
}

std::shared_ptr<IResponse> CurlRequestManager::requestUnsupported(const Request&) {
    return nullptr;
}

template <typename Body>
std::shared_ptr<IResponse> CurlRequestManager::send(const Request& request, Body body, int kind) {
    auto response = create(request);
    response->setBody(std::move(body));
    return start(std::move(response), kind);
}

std::shared_ptr<IResponse> CurlRequestManager::post(const Request& request, MultiPartData* parts) {
    return send(request, parts, CurlResponse::Post);
}

std::shared_ptr<IResponse> CurlRequestManager::post(const Request& request,
                                                    const std::vector<std::uint8_t>& bytes) {
    return send(request, bytes, CurlResponse::Post);
}

std::shared_ptr<IResponse> CurlRequestManager::post(const Request& request, io::IODevice* device) {
    return send(request, device, CurlResponse::Post);
}

std::shared_ptr<IResponse> CurlRequestManager::put(const Request& request, MultiPartData* parts) {
    return send(request, parts, CurlResponse::Put);
}

std::shared_ptr<IResponse> CurlRequestManager::put(const Request& request,
                                                   const std::vector<std::uint8_t>& bytes) {
    return send(request, bytes, CurlResponse::Put);
}

std::shared_ptr<IResponse> CurlRequestManager::put(const Request& request, io::IODevice* device) {
    return send(request, device, CurlResponse::Put);
}

void CurlRequestManager::checkConnectivity(std::function<void(bool)> callback) {
    std::lock_guard lock(m_mutex);
    m_pendingConnectivity.push_back(std::move(callback));
    if (m_probe.lock())
        return;
    startProbe(0);
}

void CurlRequestManager::startProbe(std::size_t index) {
    Request request{Uri(m_options.connectivityProbeUrls[index])};
    request.timeoutMs = 1000;
    auto response = create(request);
    m_probe = response;
    response->onFinished([this, index](IResponse& finished) { probeFinished(finished, index); });
    start(std::move(response), CurlResponse::Head);
}

void CurlRequestManager::probeFinished(IResponse& response, std::size_t index) {
    std::lock_guard lock(m_mutex);
    m_probe.reset();
    bool reachable = true;
    if (response.error() != IResponse::NoError) {
        if (index + 1 < m_options.connectivityProbeUrls.size()) {
            startProbe(index + 1);
            return;
        }
        reachable = false;
    }
    for (auto& callback : m_pendingConnectivity) {
        if (callback)
            callback(reachable);
    }
    m_pendingConnectivity.clear();
}

} // namespace F2::core::http::curl
