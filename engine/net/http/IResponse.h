#pragma once

#include "engine/io/IODevice.h"
#include "engine/net/http/Headers.h"
#include "engine/net/http/Request.h"

#include <cstdint>
#include <functional>
#include <string>

namespace F2::core::http {

// What a request operation returns at once: a readable device that receives the answer's body, the
// outcome, and five events. Handlers run on the worker thread of the transfer; one connected after
// the response has finished runs at once, inside the connecting call, when its event has happened.
class IResponse : public io::IODevice {
public:
    enum NetworkError : std::int32_t {
        NoError = 0,
        BadURL = 1,
        ConnectionFailed = 2,
        ConnectionRefused = 3,
        RemoteHostClosed = 4,
        HostNotFound = 5,
        Timeout = 6,
        OperationCancelled = 7,
        SSLHandshakeFailed = 8,
        TooManyRedirects = 9,
        ProxyConnectionFailed = 10,
        ProxyNotFound = 11,
        UnknownError = 12,
        HTTPError = 13,
    };

    using ConnectionId = std::uint32_t;
    // (response, done, total)
    using ProgressHandler = std::function<void(IResponse&, std::int64_t, std::int64_t)>;
    using ErrorHandler = std::function<void(IResponse&, NetworkError)>;
    using Handler = std::function<void(IResponse&)>;

    virtual bool isFinished() const = 0;
    virtual NetworkError error() const = 0;
    virtual std::string errorText() const = 0;
    virtual std::int32_t statusCode() const = 0;
    virtual bool hasReply() const = 0;
    virtual bool hasHeader(std::string_view name) const = 0;
    virtual std::string header(std::string_view name) const = 0;
    // Every header line of the answers received (followed redirects included); read after the end.
    virtual const Headers& headers() const = 0;
    virtual Request request() const = 0;
    virtual Uri uri() const = 0;
    // The next callback of the transfer stops it: it ends in OperationCancelled without a finished event.
    virtual void abort() = 0;

    // Each returns a connection id (1, 2, ...) for disconnect, or 0 when the handler was empty or was
    // called at once.
    virtual ConnectionId onDownloadProgress(ProgressHandler handler) = 0;
    virtual ConnectionId onUploadProgress(ProgressHandler handler) = 0;
    virtual ConnectionId onError(ErrorHandler handler) = 0;
    virtual ConnectionId onFinished(Handler handler) = 0;
    virtual ConnectionId onReadyRead(Handler handler) = 0;
    virtual void disconnect(ConnectionId id) = 0;
    virtual void disconnectAll() = 0;
};

// "NoError" .. "HTTPError"; "NetworkError" for a value outside the enumeration.
const char* networkErrorName(IResponse::NetworkError error);

} // namespace F2::core::http
