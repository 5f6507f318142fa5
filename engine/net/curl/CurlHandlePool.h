#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

typedef void CURL;

namespace F2::core::http::curl {

// Idle libcurl easy handles, with their open connections, kept for reuse by transfers of the same
// scheme, host, request kind and body kind. A handle idle for longer than the limit is destroyed at the
// next lookup or return.
class CurlHandlePool {
public:
    static constexpr std::int64_t kIdleLimitMs = 90000;

    CurlHandlePool() = default;
    // Destroys the handles still listed.
    ~CurlHandlePool();
    CurlHandlePool(const CurlHandlePool&) = delete;
    CurlHandlePool& operator=(const CurlHandlePool&) = delete;

    // The program's pool.
    static CurlHandlePool& instance();

    // The first idle handle of the key (taken out of the pool), or null.
    CURL* take(const std::string& key);
    // Lists the handle under the key, unless it is listed already.
    void give(const std::string& key, CURL* handle);
    void evictIdle();
    std::size_t size() const;

    // Milliseconds of a steady clock; tests drive their own.
    void setClockForTesting(std::function<std::int64_t()> nowMs);

private:
    struct Entry {
        std::string key;
        CURL* handle = nullptr;
        std::int64_t lastUseMs = 0;
    };

    std::int64_t nowMs() const;
    void evictIdleLocked();

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::function<std::int64_t()> m_clock;
};

} // namespace F2::core::http::curl
