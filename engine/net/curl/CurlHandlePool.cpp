#include "engine/net/curl/CurlHandlePool.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>

namespace F2::core::http::curl {

CurlHandlePool::~CurlHandlePool() {
    for (Entry& entry : m_entries)
        curl_easy_cleanup(entry.handle);
}

CurlHandlePool& CurlHandlePool::instance() {
    static CurlHandlePool pool;
    return pool;
}

std::int64_t CurlHandlePool::nowMs() const {
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CurlHandlePool::setClockForTesting(std::function<std::int64_t()> nowMs) {
    std::lock_guard lock(m_mutex);
    m_clock = std::move(nowMs);
}

void CurlHandlePool::evictIdleLocked() {
    const std::int64_t now = nowMs();
    std::erase_if(m_entries, [now](const Entry& entry) {
        if (now - entry.lastUseMs <= kIdleLimitMs)
            return false;
        curl_easy_cleanup(entry.handle);
        return true;
    });
}

void CurlHandlePool::evictIdle() {
    std::lock_guard lock(m_mutex);
    evictIdleLocked();
}

CURL* CurlHandlePool::take(const std::string& key) {
    std::lock_guard lock(m_mutex);
    evictIdleLocked();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found == m_entries.end())
        return nullptr;
    CURL* handle = found->handle;
    m_entries.erase(found);
    return handle;
}

void CurlHandlePool::give(const std::string& key, CURL* handle) {
    std::lock_guard lock(m_mutex);
    evictIdleLocked();
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.handle == handle; });
    if (!listed)
        m_entries.push_back({key, handle, nowMs()});
}

std::size_t CurlHandlePool::size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace F2::core::http::curl
