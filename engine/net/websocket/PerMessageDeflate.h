#pragma once

#include <string>
#include <vector>

namespace F2::websocket {

// What the server's handshake answer agreed of permessage-deflate. Window bits are kept as the negative
// values zlib takes for a raw stream.
struct PerMessageDeflate {
    bool accepted = false;
    bool clientNoContextTakeover = false;
    bool serverNoContextTakeover = false;
    int clientWindowBits = -15;
    int serverWindowBits = -15;

    // Reads the values of every "Sec-WebSocket-Extensions" line of the answer, in order. No line: nothing
    // agreed, acceptable. The one extension the client offers is the only one the answer may name, each
    // parameter at most once, window sizes 8 to 15; anything else makes the answer unacceptable (false).
    // Parameters are separated by ";" with optional blanks around it.
    static bool parse(const std::vector<std::string>& values, PerMessageDeflate& out);
};

} // namespace F2::websocket
