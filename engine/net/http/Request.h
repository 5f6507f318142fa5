#pragma once

#include "engine/net/http/Headers.h"
#include "engine/net/http/Uri.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2::io {
class IODevice;
}

namespace F2::core::http {

// Everything the request manager needs to run one request; a plain value.
class Request {
public:
    explicit Request(Uri uri)
        : m_uri(std::move(uri)) {}

    const Uri& uri() const { return m_uri; }
    void setUri(Uri uri) { m_uri = std::move(uri); }
    Headers& headers() { return m_headers; }
    const Headers& headers() const { return m_headers; }
    bool hasHeader(std::string_view name) const { return m_headers.contains(name); }
    void setHeader(std::string_view name, std::string_view value) { m_headers.set(name, value); }
    // 0: redirects are not followed; N: at most N are.
    std::int32_t maxRedirects() const { return m_maxRedirects; }
    void setMaxRedirects(std::int32_t count) { m_maxRedirects = count; }
    // Every content encoding the transport can decode is offered, and answers are decoded.
    bool acceptEncoding() const { return m_acceptEncoding; }
    void setAcceptEncoding(bool accept) { m_acceptEncoding = accept; }
    // Neither validators nor cache writes; a fresh cached copy still answers a get.
    bool noCache() const { return m_noCache || m_secretQuery; }
    void setNoCache(bool noCache) { m_noCache = noCache; }
    // No cookie of the jar goes out.
    bool noCookies() const { return m_noCookies; }
    void setNoCookies(bool noCookies) { m_noCookies = noCookies; }
    // Every value of the query is a secret (a session token under a plain name): logs, the sniffer and the
    // traffic records show the values masked, and the cache neither answers nor keeps the request.
    bool secretQuery() const { return m_secretQuery; }
    void setSecretQuery(bool secret) { m_secretQuery = secret; }

    // Time-out of establishing the connection, in milliseconds; callers set it directly.
    std::int64_t timeoutMs = 30000;

private:
    Uri m_uri;
    Headers m_headers;
    std::int32_t m_maxRedirects = 0;
    bool m_acceptEncoding = true;
    bool m_noCache = false;
    bool m_noCookies = false;
    bool m_secretQuery = false;
};

// The parts of a multipart/form-data body. A part's device is not owned: its owner keeps it alive until
// the request has finished.
class MultiPartData {
public:
    struct Part {
        std::vector<std::uint8_t> bytes;
        io::IODevice* device = nullptr;
        Headers headers;

        void setContentType(std::string_view value) { headers.set("Content-Type", value); }
        void setContentDisposition(std::string_view value) { headers.set("Content-Disposition", value); }
    };

    void addPart(Part&& part) { m_parts.push_back(std::move(part)); }
    const std::vector<Part>& parts() const { return m_parts; }
    std::vector<Part>& parts() { return m_parts; }

private:
    std::vector<Part> m_parts;
};

} // namespace F2::core::http
