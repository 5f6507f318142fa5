#include "engine/net/curl/CurlResponse.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/net/curl/ContentDecoder.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/http/TrafficMask.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <unistd.h>

namespace F2::core::http::curl {
namespace {

std::string temporaryCachePath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

} // namespace

CurlResponse::CurlResponse(Request request)
    : m_request(std::move(request)) {
    m_openMode = ReadOnly;
}

CurlResponse::~CurlResponse() {
    { std::lock_guard wait(m_stateMutex); }
    discardCacheWriter();
}

bool CurlResponse::open(const std::string&, std::uint32_t, bool) {
    return false;
}

bool CurlResponse::isOpen() const {
    std::lock_guard lock(m_bufferMutex);
    return m_head != nullptr || (m_fromCache && m_cacheFile && m_cacheFile->isOpen());
}

std::int64_t CurlResponse::write(const void*, std::int64_t) {
    return 0;
}

std::int64_t CurlResponse::size() const {
    std::lock_guard lock(m_bufferMutex);
    return m_available;
}

bool CurlResponse::isFinished() const {
    std::lock_guard lock(m_stateMutex);
    return m_finished;
}

IResponse::NetworkError CurlResponse::error() const {
    std::lock_guard lock(m_stateMutex);
    return m_error;
}

std::string CurlResponse::errorText() const {
    std::lock_guard lock(m_stateMutex);
    return m_errorText;
}

std::int32_t CurlResponse::statusCode() const {
    std::lock_guard lock(m_stateMutex);
    return m_status;
}

bool CurlResponse::hasReply() const {
    std::lock_guard lock(m_stateMutex);
    return m_replied;
}

bool CurlResponse::hasHeader(std::string_view name) const {
    std::lock_guard lock(m_headerMutex);
    return m_headers.contains(name);
}

std::string CurlResponse::header(std::string_view name) const {
    std::lock_guard lock(m_headerMutex);
    return m_headers.value(name);
}

void CurlResponse::abort() {
    std::lock_guard lock(m_stateMutex);
    m_aborted = true;
}

bool CurlResponse::isAborted() const {
    std::lock_guard lock(m_stateMutex);
    return m_aborted;
}

void CurlResponse::countWireBytes(bool sent, std::size_t count) {
    std::lock_guard lock(m_stateMutex);
    if (m_aborted)
        return;
    (sent ? m_wireSent : m_wireReceived) += static_cast<std::uint32_t>(count);
}

std::string CurlResponse::newCookies() const {
    std::lock_guard lock(m_stateMutex);
    return m_newCookies;
}

template <typename SignalT, typename HandlerT>
IResponse::ConnectionId CurlResponse::connect(SignalT& signal, HandlerT handler) {
    if (!handler)
        return 0;
    std::lock_guard lock(m_stateMutex);
    if (m_finished) {
        // What has happened is told at once.
        if constexpr (std::is_same_v<HandlerT, ProgressHandler>) {
            const auto received = static_cast<std::int64_t>(m_received);
            handler(*this, received, std::max(received, static_cast<std::int64_t>(m_expectedTotal)));
        } else if constexpr (std::is_same_v<HandlerT, ErrorHandler>) {
            if (m_error != NoError)
                handler(*this, m_error);
        } else if (&signal == &m_finishedSignal) {
            handler(*this);
        } else if (size() > 0) {
            handler(*this);
        }
        return 0;
    }
    auto connection = signal.connect(std::move(handler));
    return m_connections.insert(std::move(connection));
}

IResponse::ConnectionId CurlResponse::onDownloadProgress(ProgressHandler handler) {
    return connect(m_downloadProgress, std::move(handler));
}

IResponse::ConnectionId CurlResponse::onUploadProgress(ProgressHandler handler) {
    return connect(m_uploadProgress, std::move(handler));
}

IResponse::ConnectionId CurlResponse::onError(ErrorHandler handler) {
    return connect(m_errorSignal, std::move(handler));
}

IResponse::ConnectionId CurlResponse::onFinished(Handler handler) {
    return connect(m_finishedSignal, std::move(handler));
}

IResponse::ConnectionId CurlResponse::onReadyRead(Handler handler) {
    return connect(m_readyRead, std::move(handler));
}

void CurlResponse::disconnect(ConnectionId id) {
    m_connections.erase(id);
}

void CurlResponse::disconnectAll() {
    m_connections.clear();
}

void CurlResponse::setBody(std::vector<std::uint8_t> bytes) {
    m_bodyKind = BodyBytes;
    m_bodyBytes = std::move(bytes);
}

void CurlResponse::setBody(io::IODevice* device) {
    m_bodyKind = BodyDevice;
    m_bodyDevice = device;
}

void CurlResponse::setBody(MultiPartData* parts) {
    m_bodyKind = BodyParts;
    m_bodyParts = parts;
}

std::size_t CurlResponse::receiveHeader(const char* line, std::size_t size) {
    std::lock_guard headerLock(m_headerMutex);
    {
        std::lock_guard lock(m_stateMutex);
        if (m_aborted)
            return 0;
    }
    const std::string_view text(line, size);
    if (text.substr(0, 5) == "HTTP/") {
        // A new answer begins (an interim one, or the target of a redirect).
        m_answerHeaders.clear();
        m_answerLength.reset();
        const auto blank = text.find(' ');
        m_answerStatus =
            blank == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(blank + 1, 3)).c_str());
        std::lock_guard lock(m_stateMutex);
        m_decoder.reset();
        return size;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon + 4 >= size)
        return size;
    const std::string_view name = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 2, size - colon - 4);
    m_headers.add(name, value);
    m_answerHeaders.add(name, value);
    if (headerNameEquals(name, "content-length")) {
        if (!takeContentLength(value)) {
            std::lock_guard lock(m_stateMutex);
            m_lengthRefused = true;
            return 0;
        }
        std::uint64_t length = 0;
        for (const char c : value) {
            if (c < '0' || c > '9' || length > 0xFFFFFFFFu / 10)
                break;
            length = length * 10 + static_cast<std::uint64_t>(c - '0');
        }
        std::lock_guard lock(m_stateMutex);
        m_expectedTotal = std::min<std::uint64_t>(length, 0xFFFFFFFFu);
    }
    return size;
}

bool CurlResponse::takeContentLength(std::string_view value) {
    // A list of values, or several lines, may only repeat one value; anything else leaves the body's end
    // unknown (libcurl would go by the last value it sees).
    for (const std::string& element : splitString(value, ",")) {
        const std::string digits = trimWhitespace(element);
        std::uint64_t length = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            (m_answerLength && *m_answerLength != length)) {
            getLogger().warn("Refusing the answer from '{}': Content-Length '{}'{}",
                             maskUri(m_request.uri(), m_request.secretQuery()), value.substr(0, 64),
                             m_answerLength ? fmt::format(" after {}", *m_answerLength) : "");
            return false;
        }
        m_answerLength = length;
    }
    return true;
}

std::size_t CurlResponse::receiveBody(const char* bytes, std::size_t size) {
    std::string decoded;
    {
        std::lock_guard headerLock(m_headerMutex);
        std::lock_guard lock(m_stateMutex);
        const bool first = !m_replied && m_kind == Get && !m_request.noCache();
        m_replied = true;
        if (m_aborted)
            return 0;
        // Only a plain 200 answer may become the cached body, and only once it is complete (the transfer
        // moves the file into place then).
        if (first && m_cache && m_answerStatus == 200 && HttpCache::isStorable(m_answerHeaders)) {
            const std::string path = m_cache->cacheFilePath(m_cacheKey);
            discardCacheWriter();
            if (!path.empty()) {
                auto file = std::make_unique<io::FileDevice>();
                const std::string temporary = temporaryCachePath(path);
                if (file->open(temporary, WriteOnly | CreateOrTruncate)) {
                    m_cacheFile = std::move(file);
                    m_cacheWriterPath = temporary;
                }
            }
        }
        if (m_decodeBody) {
            if (!m_decoder)
                m_decoder = std::make_unique<ContentDecoder>(m_answerHeaders.value("content-encoding"));
            if (!m_decoder->feed(bytes, size, decoded)) {
                m_decodeFailed = true;
                return 0;
            }
        }
    }
    if (!m_decodeBody)
        writeData(bytes, static_cast<std::int64_t>(size));
    else if (!decoded.empty())
        writeData(decoded.data(), static_cast<std::int64_t>(decoded.size()));
    return size;
}

std::int64_t CurlResponse::writeData(const void* buffer, std::int64_t count) {
    if (buffer == nullptr || count <= 0)
        return 0;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    {
        std::lock_guard lock(m_bufferMutex);
        std::int64_t left = count;
        while (left > 0) {
            if (m_tail == nullptr) {
                ResponseChunk* chunk = nullptr;
                if (!m_freeChunks.empty()) {
                    chunk = m_freeChunks.back();
                    m_freeChunks.pop_back();
                } else {
                    m_chunkStore.push_back(std::make_unique<ResponseChunk>());
                    chunk = m_chunkStore.back().get();
                }
                if (m_head == nullptr) {
                    m_head = chunk;
                } else {
                    ResponseChunk* last = m_head;
                    while (last->next != nullptr)
                        last = last->next;
                    last->next = chunk;
                }
                m_tail = chunk;
            }
            const auto n = std::min<std::int64_t>(ResponseChunk::kSize - m_tail->writePosition, left);
            std::memcpy(m_tail->data + m_tail->writePosition, in + (count - left),
                        static_cast<std::size_t>(n));
            m_tail->writePosition += static_cast<std::uint32_t>(n);
            left -= n;
            if (m_tail->writePosition == ResponseChunk::kSize)
                m_tail = nullptr;
        }
        m_available += count;
    }
    io::FileDevice* cacheWriter = nullptr;
    {
        std::lock_guard lock(m_stateMutex);
        cacheWriter = m_fromCache ? nullptr : m_cacheFile.get();
        if (cacheWriter && cacheWriter->write(buffer, count) < count) {
            // A short write ends caching of this answer.
            discardCacheWriter();
        }
    }
    m_readyRead.emit(*this);
    return count;
}

std::int64_t CurlResponse::readData(void* buffer, std::int64_t count) {
    if (buffer == nullptr)
        return 0;
    std::lock_guard lock(m_bufferMutex);
    if (m_fromCache && m_cacheFile) {
        const std::int64_t got = m_cacheFile->read(buffer, count);
        if (got > 0)
            m_available = std::max<std::int64_t>(0, m_available - got);
        return got;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t copied = 0;
    while (copied < count && m_head != nullptr) {
        ResponseChunk* chunk = m_head;
        const auto n = std::min<std::int64_t>(chunk->writePosition - chunk->readPosition, count - copied);
        if (n == 0)
            break;
        std::memcpy(out + copied, chunk->data + chunk->readPosition, static_cast<std::size_t>(n));
        chunk->readPosition += static_cast<std::uint32_t>(n);
        copied += n;
        if (chunk->readPosition == ResponseChunk::kSize) {
            m_head = chunk->next;
            if (m_tail == chunk)
                m_tail = nullptr;
            chunk->readPosition = 0;
            chunk->writePosition = 0;
            chunk->next = nullptr;
            m_freeChunks.push_back(chunk);
        }
    }
    m_available -= copied;
    return copied;
}

std::int64_t CurlResponse::peekData(void* buffer, std::int64_t count) {
    if (buffer == nullptr)
        return 0;
    std::lock_guard lock(m_bufferMutex);
    if (m_fromCache && m_cacheFile)
        return m_cacheFile->peek(buffer, count);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t copied = 0;
    for (ResponseChunk* chunk = m_head; chunk != nullptr && copied < count; chunk = chunk->next) {
        const auto n = std::min<std::int64_t>(chunk->writePosition - chunk->readPosition, count - copied);
        std::memcpy(out + copied, chunk->data + chunk->readPosition, static_cast<std::size_t>(n));
        copied += n;
    }
    return copied;
}

void CurlResponse::closeImpl() {
    std::lock_guard lock(m_bufferMutex);
    m_head = nullptr;
    m_tail = nullptr;
}

int CurlResponse::progress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                           std::int64_t uploaded) {
    std::lock_guard lock(m_stateMutex);
    if (m_aborted)
        return 1;
    if (downloadTotal > 0) {
        m_received = static_cast<std::uint64_t>(downloaded);
        m_expectedTotal = static_cast<std::uint64_t>(downloadTotal);
        m_downloadProgress.emit(*this, downloaded, downloadTotal);
    } else {
        m_uploadProgress.emit(*this, uploaded, uploadTotal);
    }
    return 0;
}

void CurlResponse::discardCacheWriter() {
    if (m_fromCache)
        return;
    m_cacheFile.reset();
    if (!m_cacheWriterPath.empty()) {
        ::unlink(m_cacheWriterPath.c_str());
        m_cacheWriterPath.clear();
    }
}

void CurlResponse::discardAttempt() {
    std::lock_guard headerLock(m_headerMutex);
    std::lock_guard lock(m_stateMutex);
    discardCacheWriter();
    m_decoder.reset();
    m_decodeFailed = false;
    m_lengthRefused = false;
    m_answerLength.reset();
    m_replied = false;
    m_received = 0;
    m_expectedTotal = 0;
    m_headers.clear();
    m_answerHeaders.clear();
    m_answerStatus = 0;
    std::lock_guard bufferLock(m_bufferMutex);
    for (ResponseChunk* chunk = m_head; chunk != nullptr;) {
        ResponseChunk* next = chunk->next;
        *chunk = ResponseChunk();
        m_freeChunks.push_back(chunk);
        chunk = next;
    }
    m_head = nullptr;
    m_tail = nullptr;
    m_available = 0;
}

void CurlResponse::answerFromCache(HttpCache& cache, const std::string& key) {
    const std::string path = cache.cacheFilePath(key);
    cache.touch(key, path);
    auto file = std::make_unique<io::FileDevice>();
    const bool opened = !path.empty() && file->open(path, ReadOnly);
    {
        std::lock_guard lock(m_stateMutex);
        m_finished = true;
        discardCacheWriter();
        std::lock_guard bufferLock(m_bufferMutex);
        m_fromCache = opened;
        if (opened) {
            m_available = file->size();
            m_received = static_cast<std::uint64_t>(m_available);
            m_expectedTotal = m_received;
            m_cacheFile = std::move(file);
        }
    }
    if (opened) {
        if (size() > 0)
            m_readyRead.emit(*this);
        std::lock_guard lock(m_stateMutex);
        m_downloadProgress.emit(*this, static_cast<std::int64_t>(m_expectedTotal),
                                static_cast<std::int64_t>(m_received));
    }
    emitFinishedAndRelease();
}

void CurlResponse::emitFinishedAndRelease() {
    std::lock_guard lock(m_stateMutex);
    m_finishedSignal.emit(*this);
    m_connections.clear();
}

} // namespace F2::core::http::curl
