#include "engine/net/curl/CurlTransfer.h"

#include "engine/base/ProcessValues.h"
#include "engine/base/VozClock.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/net/curl/ContentDecoder.h"
#include "engine/net/curl/CurlHandlePool.h"
#include "engine/net/curl/CurlResponse.h"
#include "engine/net/curl/TrafficSnifferLog.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/http/TrafficMask.h"
#include "engine/text/StringUtils.h"

#include <cstdio>
#include <curl/curl.h>
#include <deque>
#include <fmt/format.h>
#include <map>

namespace F2::core::http::curl {
namespace {

using NetworkError = IResponse::NetworkError;

const std::map<int, NetworkError>& curlResultKinds() {
    static const std::map<int, NetworkError> table = {
        {CURLE_OK, IResponse::NoError},
        {CURLE_URL_MALFORMAT, IResponse::BadURL},
        {CURLE_COULDNT_RESOLVE_PROXY, IResponse::ProxyNotFound},
        {CURLE_COULDNT_RESOLVE_HOST, IResponse::HostNotFound},
        {CURLE_COULDNT_CONNECT, IResponse::ConnectionRefused},
        {CURLE_PARTIAL_FILE, IResponse::RemoteHostClosed},
        {CURLE_HTTP_RETURNED_ERROR, IResponse::HTTPError},
        {CURLE_WRITE_ERROR, IResponse::OperationCancelled},
        {CURLE_READ_ERROR, IResponse::OperationCancelled},
        {CURLE_OPERATION_TIMEDOUT, IResponse::Timeout},
        {CURLE_RANGE_ERROR, IResponse::HTTPError},
        {CURLE_HTTP_POST_ERROR, IResponse::HTTPError},
        {CURLE_SSL_CONNECT_ERROR, IResponse::SSLHandshakeFailed},
        {CURLE_ABORTED_BY_CALLBACK, IResponse::OperationCancelled},
        {CURLE_TOO_MANY_REDIRECTS, IResponse::OperationCancelled},
        {CURLE_GOT_NOTHING, IResponse::RemoteHostClosed},
        {CURLE_SSL_ENGINE_NOTFOUND, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_ENGINE_SETFAILED, IResponse::SSLHandshakeFailed},
        {CURLE_SEND_ERROR, IResponse::RemoteHostClosed},
        {CURLE_RECV_ERROR, IResponse::RemoteHostClosed},
        {CURLE_SSL_CERTPROBLEM, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_CIPHER, IResponse::SSLHandshakeFailed},
        {CURLE_PEER_FAILED_VERIFICATION, IResponse::SSLHandshakeFailed},
        {CURLE_USE_SSL_FAILED, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_ENGINE_INITFAILED, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_CACERT_BADFILE, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_SHUTDOWN_FAILED, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_CRL_BADFILE, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_ISSUER_ERROR, IResponse::SSLHandshakeFailed},
        {CURLE_CHUNK_FAILED, IResponse::HTTPError},
        {CURLE_NO_CONNECTION_AVAILABLE, IResponse::ConnectionFailed},
        {CURLE_SSL_PINNEDPUBKEYNOTMATCH, IResponse::SSLHandshakeFailed},
        {CURLE_SSL_INVALIDCERTSTATUS, IResponse::SSLHandshakeFailed},
    };
    return table;
}

void initialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

std::int64_t localMs() {
    return vizevod::toMilliseconds(vizevod::VozClock::localNow());
}

// One body stream libcurl reads from: the response's bytes, a part's bytes or a device.
struct UploadSource {
    CurlResponse* response = nullptr;
    const std::vector<std::uint8_t>* bytes = nullptr;
    io::IODevice* device = nullptr;
    std::uint64_t position = 0;
};

size_t readBytes(char* buffer, size_t size, size_t count, void* data) {
    auto* source = static_cast<UploadSource*>(data);
    if (source->response->isAborted())
        return CURL_READFUNC_ABORT;
    const std::uint64_t left = source->bytes->size() - source->position;
    const std::uint64_t n = std::min<std::uint64_t>(size * count, left);
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return n;
}

int seekBytes(void* data, curl_off_t offset, int origin) {
    auto* source = static_cast<UploadSource*>(data);
    const auto end = static_cast<curl_off_t>(source->bytes->size());
    const curl_off_t base = origin == SEEK_SET   ? 0
                            : origin == SEEK_CUR ? static_cast<curl_off_t>(source->position)
                                                 : end;
    const curl_off_t target = base + offset;
    if (target < 0 || target > end)
        return CURL_SEEKFUNC_FAIL;
    source->position = static_cast<std::uint64_t>(target);
    return CURL_SEEKFUNC_OK;
}

size_t readDevice(char* buffer, size_t size, size_t count, void* data) {
    auto* source = static_cast<UploadSource*>(data);
    if (source->response->isAborted())
        return CURL_READFUNC_ABORT;
    std::int64_t wanted = static_cast<std::int64_t>(size * count);
    if (!source->device->isSequential())
        wanted = std::min<std::int64_t>(wanted,
                                        source->device->size() - static_cast<std::int64_t>(source->position));
    if (wanted <= 0)
        return 0;
    const std::int64_t got = source->device->read(buffer, wanted);
    if (got < 0)
        return CURL_READFUNC_ABORT;
    source->position += static_cast<std::uint64_t>(got);
    return static_cast<size_t>(got);
}

int seekDevice(void* data, curl_off_t offset, int origin) {
    auto* source = static_cast<UploadSource*>(data);
    if (source->device->isSequential())
        return CURL_SEEKFUNC_FAIL;
    const curl_off_t end = source->device->size();
    const curl_off_t base = origin == SEEK_SET   ? 0
                            : origin == SEEK_CUR ? static_cast<curl_off_t>(source->position)
                                                 : end;
    const curl_off_t target = base + offset;
    if (target < 0 || target > end || !source->device->seek(target))
        return CURL_SEEKFUNC_FAIL;
    source->position = static_cast<std::uint64_t>(target);
    return CURL_SEEKFUNC_OK;
}

size_t onHeader(char* line, size_t size, size_t count, void* data) {
    return static_cast<CurlResponse*>(data)->receiveHeader(line, size * count);
}

size_t onBody(char* bytes, size_t size, size_t count, void* data) {
    return static_cast<CurlResponse*>(data)->receiveBody(bytes, size * count);
}

int onProgress(void* data, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
               curl_off_t uploaded) {
    return static_cast<CurlResponse*>(data)->progress(downloadTotal, downloaded, uploadTotal, uploaded);
}

bool isIdempotent(CurlResponse& response, int kind) {
    if (kind == CurlResponse::Get || kind == CurlResponse::Head)
        return true;
    if (kind != CurlResponse::Put)
        return false;
    // A PUT may go again only when its body can be read again from the start.
    const auto rewinds = [](io::IODevice* device) { return !device->isSequential() && device->seek(0); };
    switch (response.bodyKind()) {
    case CurlResponse::BodyBytes:
        return true;
    case CurlResponse::BodyDevice:
        return response.bodyDevice() && rewinds(response.bodyDevice());
    case CurlResponse::BodyParts:
        if (!response.bodyParts())
            return false;
        for (const MultiPartData::Part& part : response.bodyParts()->parts()) {
            if (part.device && !rewinds(part.device))
                return false;
        }
        return true;
    }
    return false;
}

// Byte counter of the traffic recorder (libcurl's debug function).
int countBytes(CURL*, curl_infotype type, char*, size_t size, void* data) {
    auto* response = static_cast<CurlResponse*>(data);
    switch (type) {
    case CURLINFO_HEADER_IN:
    case CURLINFO_DATA_IN:
    case CURLINFO_SSL_DATA_IN:
        response->countWireBytes(false, size);
        break;
    case CURLINFO_HEADER_OUT:
    case CURLINFO_DATA_OUT:
    case CURLINFO_SSL_DATA_OUT:
        response->countWireBytes(true, size);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

IResponse::NetworkError CurlTransfer::errorFor(int curlCode) {
    const auto& table = curlResultKinds();
    const auto found = table.find(curlCode);
    return found == table.end() ? IResponse::UnknownError : found->second;
}

namespace {

// What one run owns besides the handle.
struct RunResources {
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::deque<UploadSource> byteSources;
    std::deque<UploadSource> deviceSources;
    char errorBuffer[CURL_ERROR_SIZE + 1]{};

    ~RunResources() {
        curl_slist_free_all(headerList);
        curl_mime_free(mime);
    }
};

void trafficReport(CurlResponse& response, int kind, NetworkError error) {
    if (!trafficRecorderActive())
        return;
    const Uri uri = response.uri();
    std::string name = (kind == CurlResponse::Get ? "GET " : "POST ") + uri.path();
    if (!uri.query().empty())
        name += "?" + (response.request().secretQuery() ? Uri(maskUri(uri, true)).query() : uri.query());
    TrafficRecord record;
    record.setRequest(std::make_shared<NetworkTrafficEvent>("", 0, uri.host(), name, response.startTimeMs(),
                                                            response.endTimeMs(), response.bytesSentOnWire(),
                                                            response.bytesReceivedOnWire()));
    record.setSucceeded(error == IResponse::NoError);
    if (error != IResponse::NoError)
        record.setFailureText(networkErrorName(error));
    record.finish();
}

} // namespace

void CurlTransfer::run(const std::shared_ptr<CurlResponse>& responsePointer, int kind, CookieJar& jar,
                       HttpCache& cache, CurlHandlePool& pool, const Settings& settings) {
    initialiseCurlOnce();
    CurlResponse& resp = *responsePointer;
    const Request& request = resp.m_request;
    const Uri& uri = request.uri();
    const bool bodyKinds = kind == CurlResponse::Post || kind == CurlResponse::Put;
    // What the sniffer may see of the address.
    const std::string shownUri = request.secretQuery() ? maskUri(uri, true) : uri.toString();

    for (;;) {
        {
            std::lock_guard lock(resp.m_stateMutex);
            if (resp.m_aborted) {
                resp.m_error = IResponse::OperationCancelled;
                return;
            }
        }
        TrafficSnifferLog* sniffer = trafficSnifferEnabled();
        const bool sniffed = sniffer && (kind == CurlResponse::Get || kind == CurlResponse::Post);
        if (sniffed) {
            std::map<std::string, std::string> headerMap;
            for (const auto& [name, value] : request.headers())
                headerMap[name] = value;
            const std::string body = kind == CurlResponse::Post && resp.bodyKind() == CurlResponse::BodyBytes
                                         ? std::string(resp.m_bodyBytes.begin(), resp.m_bodyBytes.end())
                                         : std::string();
            sniffer->logRequest(shownUri, jar.cookieText(uri), kind == CurlResponse::Post, headerMap, body);
        }
        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_cache = &cache;
            resp.m_kind = static_cast<CurlResponse::Kind>(kind);
            resp.m_cacheKey = settings.cacheKey;
            resp.m_decodeBody = true;
        }

        const std::string reuseKey =
            fmt::format("{} {} {} {}", uri.scheme(), uri.host(), kind, static_cast<int>(resp.bodyKind()));
        CURL* handle = pool.take(reuseKey);
        const bool reused = handle != nullptr;
        if (!handle)
            handle = curl_easy_init();
        if (!handle) {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_error = IResponse::UnknownError;
            trafficReport(resp, kind, resp.m_error);
            resp.m_errorSignal.emit(resp, resp.m_error);
            return;
        }
        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_wireSent = 0;
            resp.m_wireReceived = 0;
        }

        RunResources run;
        // A pooled handle may come with the method of its last run; each run sets its own from here.
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        const bool counting =
            trafficRecorderActive() && (kind == CurlResponse::Get || kind == CurlResponse::Post);
        curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, counting ? countBytes : nullptr);
        curl_easy_setopt(handle, CURLOPT_DEBUGDATA, counting ? &resp : nullptr);
        curl_easy_setopt(handle, CURLOPT_VERBOSE, counting ? 1L : 0L);
        curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(handle, CURLOPT_TCP_KEEPIDLE,
                         static_cast<long>(CurlHandlePool::kIdleLimitMs / 1000));
        curl_easy_setopt(handle, CURLOPT_TCP_KEEPINTVL,
                         static_cast<long>(CurlHandlePool::kIdleLimitMs / 1000));
        curl_easy_setopt(handle, CURLOPT_URL, uri.toString().c_str());
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &resp);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &resp);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &resp);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        // The authorities the start-up names replace the system's; checks stay on in every case.
        const std::string caFile = caFilePath();
        if (!caFile.empty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.maxRedirects() != 0 ? 1L : 0L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects()));
        // A followed redirect never leaves TLS: it would carry the request, and the cookies libcurl picks
        // for the new address, in plain text. Refused, it ends the transfer with an error.
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR,
                         toLowerCopy(uri.scheme()) == "http" ? "http,https" : "https");
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Bodies are decoded by the response itself, which can tell a cut-off stream from a whole one.
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING,
                         request.acceptEncoding() ? ContentDecoder::kAcceptedEncodings : nullptr);
        curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, settings.stallBytesPerSecond);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, settings.stallSeconds);
        // libcurl re-sends a request silently when a reused connection dies unanswered; a POST must never
        // go twice, so it always takes a connection of its own.
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, kind == CurlResponse::Post ? 1L : 0L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, kind == CurlResponse::Post ? 1L : 0L);
        const std::string proxy = proxySetting();
        if (!proxy.empty()) {
            curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
            curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
            curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_REVOKE));
        }
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, run.errorBuffer);
        curl_easy_setopt(handle, CURLOPT_NOBODY, kind == CurlResponse::Head ? 1L : 0L);
        if (kind == CurlResponse::Post)
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // A multipart PUT goes as a MIME body under the PUT method; libcurl's upload mode reads no MIME.
        const bool multipartPut = kind == CurlResponse::Put && resp.bodyKind() == CurlResponse::BodyParts;
        if (kind == CurlResponse::Put && !multipartPut)
            curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, multipartPut ? "PUT" : nullptr);

        const auto appendHeader = [&run](const std::string& line) {
            run.headerList = curl_slist_append(run.headerList, line.c_str());
        };
        appendHeader(std::string("User-Agent: ") + kUserAgent);
        for (const auto& [name, value] : request.headers())
            appendHeader(fmt::format("{}: {}", name, value));
        if (kind == CurlResponse::Get && !request.noCache()) {
            const std::string path = cache.cacheFilePath(settings.cacheKey);
            if (!path.empty() && cache.contains(settings.cacheKey, path, request.headers())) {
                const std::string lastModified = cache.lastModified(settings.cacheKey, path);
                if (!lastModified.empty() && !request.hasHeader("If-Modified-Since"))
                    appendHeader("If-Modified-Since: " + lastModified);
                const std::string etag = cache.etag(settings.cacheKey, path);
                if (!etag.empty() && !request.hasHeader("If-None-Match"))
                    appendHeader("If-None-Match: " + etag);
            }
        }
        if (bodyKinds) {
            appendHeader("Expect:");
            const auto size = [](std::int64_t n) { return static_cast<curl_off_t>(n); };
            switch (resp.bodyKind()) {
            case CurlResponse::BodyBytes: {
                appendHeader("Transfer-Encoding:");
                appendHeader(fmt::format("Content-Length: {}", resp.m_bodyBytes.size()));
                run.byteSources.push_back({&resp, &resp.m_bodyBytes, nullptr, 0});
                UploadSource* source = &run.byteSources.back();
                curl_easy_setopt(handle, CURLOPT_READFUNCTION, readBytes);
                curl_easy_setopt(handle, CURLOPT_READDATA, source);
                curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, seekBytes);
                curl_easy_setopt(handle, CURLOPT_SEEKDATA, source);
                curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                                 size(static_cast<std::int64_t>(resp.m_bodyBytes.size())));
                curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE,
                                 size(static_cast<std::int64_t>(resp.m_bodyBytes.size())));
                break;
            }
            case CurlResponse::BodyDevice: {
                io::IODevice* device = resp.m_bodyDevice;
                const bool sequential = !device || device->isSequential();
                curl_off_t length = -1;
                if (sequential) {
                    appendHeader("Transfer-Encoding: chunked");
                } else {
                    length = size(device->size());
                    appendHeader("Transfer-Encoding:");
                    appendHeader(fmt::format("Content-Length: {}", device->size()));
                }
                curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, length);
                curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, length);
                run.deviceSources.push_back({&resp, nullptr, device, 0});
                UploadSource* source = &run.deviceSources.back();
                curl_easy_setopt(handle, CURLOPT_READFUNCTION, device ? readDevice : nullptr);
                curl_easy_setopt(handle, CURLOPT_READDATA, source);
                curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, device ? seekDevice : nullptr);
                curl_easy_setopt(handle, CURLOPT_SEEKDATA, source);
                break;
            }
            case CurlResponse::BodyParts: {
                run.mime = curl_mime_init(handle);
                if (resp.m_bodyParts) {
                    for (MultiPartData::Part& part : resp.m_bodyParts->parts()) {
                        curl_mimepart* mimePart = curl_mime_addpart(run.mime);
                        if (!part.headers.empty()) {
                            curl_slist* partHeaders = nullptr;
                            for (const auto& [name, value] : part.headers)
                                partHeaders = curl_slist_append(partHeaders,
                                                                fmt::format("{}: {}", name, value).c_str());
                            curl_mime_headers(mimePart, partHeaders, 1);
                        }
                        if (part.device) {
                            run.deviceSources.push_back({&resp, nullptr, part.device, 0});
                            curl_mime_data_cb(mimePart,
                                              part.device->isSequential() ? -1 : size(part.device->size()),
                                              readDevice, seekDevice, nullptr, &run.deviceSources.back());
                        } else {
                            run.byteSources.push_back({&resp, &part.bytes, nullptr, 0});
                            curl_mime_data_cb(mimePart, size(static_cast<std::int64_t>(part.bytes.size())),
                                              readBytes, seekBytes, nullptr, &run.byteSources.back());
                        }
                    }
                }
                curl_easy_setopt(handle, CURLOPT_MIMEPOST, run.mime);
                break;
            }
            }
        }
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, run.headerList);

        // The handle's own cookie engine may still hold cookies of an earlier run (since removed from the
        // jar or expired there): the jar alone decides what goes out.
        curl_easy_setopt(handle, CURLOPT_COOKIELIST, "ALL");
        if (!request.noCookies()) {
            for (const Cookie& cookie : jar.cookiesFor(uri)) {
                // libcurl picks the cookies of each followed redirect itself, so it must know which ones
                // may only go over TLS.
                const std::string line = fmt::format("Set-Cookie: {}={}; path={}; domain={}{}", cookie.name,
                                                     encodeCookieValue(cookie.value), cookie.pathOrRoot(),
                                                     cookie.domain, cookie.secure ? "; secure" : "");
                curl_easy_setopt(handle, CURLOPT_COOKIELIST, line.c_str());
            }
        }

        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_startTimeMs = localMs();
        }
        const CURLcode result = curl_easy_perform(handle);

        const bool aborted = resp.isAborted();
        bool refused = false;
        {
            std::lock_guard lock(resp.m_stateMutex);
            refused = resp.m_decodeFailed || resp.m_lengthRefused;
        }
        // An answer that came and was refused is no dead connection: it would only come again.
        if (reused && result != CURLE_OK && !aborted && !refused && isIdempotent(resp, kind)) {
            // The pooled connection died under the request: forget this attempt and go again.
            curl_easy_cleanup(handle);
            resp.discardAttempt();
            continue;
        }

        // libcurl calls nothing back any more, so the headers are read here without their lock (handlers
        // that run below may take it).
        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_errorText = run.errorBuffer;
            NetworkError error = errorFor(result);
            if (resp.m_decodeFailed) {
                error = IResponse::UnknownError;
                resp.m_errorText = "The body is not in its content encoding";
            } else if (resp.m_lengthRefused) {
                error = IResponse::UnknownError;
                resp.m_errorText = "The answer gives conflicting Content-Length values";
            } else if (result == CURLE_OK && resp.m_decoder && !resp.m_decoder->isComplete()) {
                error = IResponse::RemoteHostClosed;
                resp.m_errorText = "The compressed body was cut short";
            }
            long status = 0;
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            if (status > 399 && error == IResponse::NoError)
                error = IResponse::HTTPError;
            resp.m_error = error;
            resp.m_status = static_cast<std::int32_t>(status);
            if (error != IResponse::NoError) {
                resp.discardCacheWriter();
                resp.m_endTimeMs = localMs();
                trafficReport(resp, kind, error);
                resp.m_errorSignal.emit(resp, error);
            } else {
                resp.m_replied = true;
                for (const auto& [name, value] : resp.m_headers) {
                    if (!headerNameEquals(name, "Set-Cookie"))
                        continue;
                    std::optional<Cookie> cookie = parseSetCookie(uri, value);
                    if (!cookie)
                        continue;
                    if (!cookie->isExpired() && !jar.contains(cookie)) {
                        if (!resp.m_newCookies.empty())
                            resp.m_newCookies += "; ";
                        resp.m_newCookies += cookie->name + "=" + cookie->value;
                    }
                    jar.setCookie(*cookie);
                }
                // A "not modified" answers from the cached copy only when that copy is the variant this
                // request asks for; validators may also come from the caller.
                const std::string cachePath = cache.cacheFilePath(settings.cacheKey);
                if (status == 304 && cache.contains(settings.cacheKey, cachePath, request.headers())) {
                    resp.discardCacheWriter();
                    resp.answerFromCache(cache, settings.cacheKey);
                } else if (status == 200 && resp.m_cacheFile) {
                    // The body is complete and whole: only now does it become the cached copy.
                    resp.m_cacheFile.reset();
                    if (::rename(resp.m_cacheWriterPath.c_str(), cachePath.c_str()) == 0) {
                        resp.m_cacheWriterPath.clear();
                        cache.store(settings.cacheKey, cachePath, resp.m_answerHeaders, request.headers());
                    } else {
                        resp.discardCacheWriter();
                    }
                } else {
                    resp.discardCacheWriter();
                }
            }
        }

        // Clean-up.
        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_endTimeMs = localMs();
        }
        // Nothing the handle keeps may point into this run or this response once it is pooled.
        curl_easy_setopt(handle, CURLOPT_PROXY, nullptr);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
        if (run.mime)
            curl_easy_setopt(handle, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, nullptr);
        curl_easy_setopt(handle, CURLOPT_DEBUGDATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_READDATA, nullptr);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, nullptr);
        pool.give(reuseKey, handle);
        const NetworkError finalError = resp.error();
        if ((resp.bytesSentOnWire() != 0 || resp.bytesReceivedOnWire() != 0) &&
            finalError == IResponse::NoError)
            trafficReport(resp, kind, finalError);
        if (sniffed)
            sniffer->logResponse(shownUri, resp.newCookies(), kind == CurlResponse::Post,
                                 std::to_string(resp.statusCode()), std::string());
        {
            std::lock_guard lock(resp.m_stateMutex);
            resp.m_finished = true;
            if (resp.m_error != IResponse::OperationCancelled)
                resp.m_finishedSignal.emit(resp);
            resp.m_connections.clear();
        }
        return;
    }
}

} // namespace F2::core::http::curl
