#pragma once

#include <cstdint>
#include <string>

namespace F2::services::wsapi {

// How a request failed: the negative status of the message its pending request ends with, whose name is
// the request's.
enum WSAPIErrorKind : std::int32_t {
    RequestCancelled = -1,
    SocketReconnected = -2,
    InvalidMessage = -3,
    WebSocketError = -4,
    InvalidChannel = -5,
    RequestTimedOut = -6,
    EmptyResponseNames = -7,
    SocketDisconnected = -8,
    WSAPIServiceStopped = -9,
    // The service base found no websocket API client; it has no text of its own.
    NoWSAPIService = -10,
    InvalidCommand = -11,
};

// "RequestCancelled" ... "InvalidCommand"; any other status (-10 included) as its decimal text.
std::string errorKindName(std::int32_t kind);

} // namespace F2::services::wsapi
