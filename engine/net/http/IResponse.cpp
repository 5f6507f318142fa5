#include "engine/net/http/IResponse.h"

namespace F2::core::http {

const char* networkErrorName(IResponse::NetworkError error) {
    static constexpr const char* kNames[] = {"NoError",
                                             "BadURL",
                                             "ConnectionFailed",
                                             "ConnectionRefused",
                                             "RemoteHostClosed",
                                             "HostNotFound",
                                             "Timeout",
                                             "OperationCancelled",
                                             "SSLHandshakeFailed",
                                             "TooManyRedirects",
                                             "ProxyConnectionFailed",
                                             "ProxyNotFound",
                                             "UnknownError",
                                             "HTTPError"};
    const auto index = static_cast<std::int32_t>(error);
    return index >= 0 && index <= IResponse::HTTPError ? kNames[index] : "NetworkError";
}

} // namespace F2::core::http
