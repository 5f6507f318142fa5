#pragma once

#include "engine/net/http/IResponse.h"

#include <memory>
#include <string>

namespace F2::core::http {
class CookieJar;
class HttpCache;
} // namespace F2::core::http

namespace F2::core::http::curl {

class CurlHandlePool;
class CurlResponse;

// One exchange of a response as a blocking libcurl transfer on the calling (worker) thread: a pooled or
// new easy handle, the program's options, cookies in and out, the cache's validators and body, and the
// outcome with its events. Every outcome goes into the response.
class CurlTransfer {
public:
    struct Settings {
        std::string cacheKey;
        long stallBytesPerSecond = 64;
        long stallSeconds = 60;
    };

    static void run(const std::shared_ptr<CurlResponse>& response, int kind, CookieJar& jar, HttpCache& cache,
                    CurlHandlePool& pool, const Settings& settings);

    // The error kind of a libcurl result code; UnknownError for a code not in the table.
    static IResponse::NetworkError errorFor(int curlCode);
    static constexpr const char* kUserAgent =
        "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/28.0.1500.71 "
        "Safari/537.36";
};

} // namespace F2::core::http::curl
