#pragma once

#include "engine/net/websocket/PerMessageDeflate.h"

#include <string>
#include <string_view>

namespace F2::core::http {
class Uri;
}

namespace F2::websocket {

// The opening handshake of the client: the request it writes and the check of the server's answer.
class WebSocketHandshake {
public:
    struct Answer {
        enum Outcome { Accepted, Redirect, Refused };
        Outcome outcome = Refused;
        // Accepted: what the answer agreed of compression.
        PerMessageDeflate deflate;
        // Redirect: the address to connect to next, as the server wrote it.
        std::string location;
        // Refused: why, for the log.
        std::string reason;
    };

    // The 16 random bytes of a new Sec-WebSocket-Key in base64; empty when the system has no random bytes.
    static std::string makeKey();
    // Base64 of the SHA-1 of the key and the protocol's GUID: the accept value a server must answer.
    static std::string acceptValue(const std::string& key);

    // The request for `uri`: its path (or "/") as target, its host, the cookie header value when not empty,
    // the key, the permessage-deflate offer, the origin and the user agent, ending with the empty line.
    static std::string request(const core::http::Uri& uri, const std::string& key,
                               const std::string& cookieHeader, const std::string& userAgent);

    // Checks a whole answer head (up to and including its empty line) to the request made with `key` for
    // `currentUrl`. Header names match whole and without regard to case, "Connection" is a token list and
    // the accept value must equal the expected one exactly. A 3xx answer with a "Location" is a redirect,
    // unless it leads from a secure address ("wss", "https") to a plain one, or is no absolute ws, wss,
    // http or https address.
    static Answer check(std::string_view head, const std::string& key, const std::string& currentUrl);
};

} // namespace F2::websocket
