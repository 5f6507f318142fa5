#include "services/wsapi/WSAPIError.h"

namespace F2::services::wsapi {

std::string errorKindName(std::int32_t kind) {
    switch (kind) {
    case RequestCancelled:
        return "RequestCancelled";
    case SocketReconnected:
        return "SocketReconnected";
    case InvalidMessage:
        return "InvalidMessage";
    case WebSocketError:
        return "WebSocketError";
    case InvalidChannel:
        return "InvalidChannel";
    case RequestTimedOut:
        return "RequestTimedOut";
    case EmptyResponseNames:
        return "EmptyResponseNames";
    case SocketDisconnected:
        return "SocketDisconnected";
    case WSAPIServiceStopped:
        return "WSAPIServiceStopped";
    case InvalidCommand:
        return "InvalidCommand";
    default:
        return std::to_string(kind);
    }
}

} // namespace F2::services::wsapi
