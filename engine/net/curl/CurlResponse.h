#pragma once

#include "engine/base/LockedHashMap.h"
#include "engine/base/Signal.h"
#include "engine/io/FileDevice.h"
#include "engine/net/http/IResponse.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace F2::core::http {
class HttpCache;
}

namespace F2::core::http::curl {

class ContentDecoder;

// The unit of the body buffer: bytes between the read and the write position are buffered and unread.
struct ResponseChunk {
    static constexpr std::uint32_t kSize = 16384;
    ResponseChunk* next = nullptr;
    std::uint8_t data[kSize]{};
    std::uint32_t readPosition = 0;
    std::uint32_t writePosition = 0;
};

// The response of the libcurl request manager: the record of the request, the receiver of libcurl's
// callbacks, the body buffered in 16 KiB chunks (readable as a device), the outcome and the events.
//
// Locks, in this order where nested: header, then state (recursive; held while finished, error and
// progress handlers run, so they may call back into the response), then buffer or the connection
// registry, then a signal's own. Ready-read handlers run without the state lock.
class CurlResponse : public IResponse {
public:
    // Request kinds and body kinds, as the handle pool's reuse key writes them.
    enum Kind : std::int32_t { Head = 0, Get = 1, Post = 2, Put = 3 };
    enum BodyKind : std::int32_t { BodyBytes = 0, BodyDevice = 1, BodyParts = 2 };

    explicit CurlResponse(Request request);
    ~CurlResponse() override;

    // io::IODevice
    bool open(const std::string& path, std::uint32_t mode, bool extra = false) override;
    bool isOpen() const override;
    std::int64_t write(const void* buffer, std::int64_t count) override;
    std::int64_t size() const override;

    // IResponse
    bool isFinished() const override;
    NetworkError error() const override;
    std::string errorText() const override;
    std::int32_t statusCode() const override;
    bool hasReply() const override;
    bool hasHeader(std::string_view name) const override;
    std::string header(std::string_view name) const override;
    const Headers& headers() const override { return m_headers; }
    Request request() const override { return m_request; }
    Uri uri() const override { return m_request.uri(); }
    void abort() override;
    ConnectionId onDownloadProgress(ProgressHandler handler) override;
    ConnectionId onUploadProgress(ProgressHandler handler) override;
    ConnectionId onError(ErrorHandler handler) override;
    ConnectionId onFinished(Handler handler) override;
    ConnectionId onReadyRead(Handler handler) override;
    void disconnect(ConnectionId id) override;
    void disconnectAll() override;

    // Used by the request manager.
    void setBody(std::vector<std::uint8_t> bytes);
    void setBody(io::IODevice* device);
    void setBody(MultiPartData* parts);
    BodyKind bodyKind() const { return m_bodyKind; }
    const std::vector<std::uint8_t>& bodyBytes() const { return m_bodyBytes; }
    io::IODevice* bodyDevice() const { return m_bodyDevice; }
    MultiPartData* bodyParts() const { return m_bodyParts; }
    // Counts bytes on the wire, unless the response was aborted.
    void countWireBytes(bool sent, std::size_t count);
    bool isAborted() const;
    // Serves the cached file of `key` as the body and finishes.
    void answerFromCache(HttpCache& cache, const std::string& key);

    // libcurl callbacks.
    std::size_t receiveHeader(const char* line, std::size_t size);
    std::size_t receiveBody(const char* bytes, std::size_t size);
    int progress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                 std::int64_t uploaded);

    std::int64_t startTimeMs() const { return m_startTimeMs; }
    std::int64_t endTimeMs() const { return m_endTimeMs; }
    std::uint32_t bytesReceivedOnWire() const { return m_wireReceived; }
    std::uint32_t bytesSentOnWire() const { return m_wireSent; }
    // "name=value" of each cookie this answer added or changed, joined by "; ".
    std::string newCookies() const;

protected:
    std::int64_t readData(void* buffer, std::int64_t count) override;
    std::int64_t writeData(const void* buffer, std::int64_t count) override;
    std::int64_t peekData(void* buffer, std::int64_t count) override;
    void closeImpl() override;

private:
    friend class CurlTransfer;

    template <typename SignalT, typename HandlerT> ConnectionId connect(SignalT& signal, HandlerT handler);
    void emitFinishedAndRelease();
    // Drops the cache writer and its temporary file.
    void discardCacheWriter();
    // Forgets what a failed attempt delivered (body, headers, decoding) before the transfer goes again.
    void discardAttempt();
    // Under the header lock: records the Content-Length values of one header line of the current answer;
    // false (logged) when one is no number or differs from one seen before.
    bool takeContentLength(std::string_view value);

    Request m_request;
    std::int64_t m_startTimeMs = 0;
    std::int64_t m_endTimeMs = 0;

    std::deque<std::unique_ptr<ResponseChunk>> m_chunkStore;
    std::deque<ResponseChunk*> m_freeChunks;
    ResponseChunk* m_head = nullptr;
    ResponseChunk* m_tail = nullptr;
    std::int64_t m_available = 0;
    std::uint64_t m_received = 0;
    std::uint64_t m_expectedTotal = 0;
    mutable std::mutex m_bufferMutex;

    Headers m_headers;
    // The header lines of the last answer only (a followed redirect's are dropped): what the cache and
    // the content decoding go by.
    Headers m_answerHeaders;
    std::int32_t m_answerStatus = 0;
    std::optional<std::uint64_t> m_answerLength;
    mutable std::mutex m_headerMutex;

    mutable std::recursive_mutex m_stateMutex;
    NetworkError m_error = NoError;
    std::int32_t m_status = 0;
    Kind m_kind = Get;
    HttpCache* m_cache = nullptr;
    // The cache key of this transfer and the file the body is written to until it is complete.
    std::string m_cacheKey;
    std::string m_cacheWriterPath;
    std::unique_ptr<io::FileDevice> m_cacheFile;
    bool m_fromCache = false;
    bool m_replied = false;
    bool m_finished = false;
    bool m_aborted = false;
    std::unique_ptr<ContentDecoder> m_decoder;
    bool m_decodeBody = false;
    bool m_decodeFailed = false;
    // The answer's Content-Length values disagree: it is refused.
    bool m_lengthRefused = false;

    signal<void(IResponse&, std::int64_t, std::int64_t)> m_downloadProgress;
    signal<void(IResponse&, std::int64_t, std::int64_t)> m_uploadProgress;
    signal<void(IResponse&, NetworkError)> m_errorSignal;
    signal<void(IResponse&)> m_finishedSignal;
    signal<void(IResponse&)> m_readyRead;
    LockedHashMap<callback_base> m_connections;

    std::string m_errorText;
    BodyKind m_bodyKind = BodyBytes;
    std::vector<std::uint8_t> m_bodyBytes;
    io::IODevice* m_bodyDevice = nullptr;
    MultiPartData* m_bodyParts = nullptr;
    std::uint32_t m_wireReceived = 0;
    std::uint32_t m_wireSent = 0;
    std::string m_newCookies;
};

} // namespace F2::core::http::curl
