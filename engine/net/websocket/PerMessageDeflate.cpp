#include "engine/net/websocket/PerMessageDeflate.h"

#include "engine/net/http/Headers.h"
#include "engine/text/StringUtils.h"

#include <utility>

namespace F2::websocket {
namespace {

// A window size parameter's value: 8 to 15, optionally quoted.
bool parseWindowBits(std::string_view value, int& bits) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value.size() > 2)
        return false;
    int number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < 8 || number > 15)
        return false;
    bits = -number;
    return true;
}

} // namespace

bool PerMessageDeflate::parse(const std::vector<std::string>& values, PerMessageDeflate& out) {
    out = PerMessageDeflate{};
    PerMessageDeflate result;
    std::vector<std::string> extensions;
    for (const std::string& value : values) {
        for (const std::string& extension : splitStringByChar(value, ',')) {
            if (!trimWhitespace(extension).empty())
                extensions.push_back(extension);
        }
    }
    if (extensions.empty())
        return true;
    if (extensions.size() > 1)
        return false;

    const std::vector<std::string> parts = splitStringByChar(extensions.front(), ';');
    if (!core::http::headerNameEquals(trimWhitespace(parts.front()), "permessage-deflate"))
        return false;
    bool seenClientBits = false;
    bool seenServerBits = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string part = trimWhitespace(parts[i]);
        const auto equals = part.find('=');
        const std::string name = trimWhitespace(std::string_view(part).substr(0, equals));
        const bool hasValue = equals != std::string::npos;
        const std::string value = hasValue ? trimWhitespace(std::string_view(part).substr(equals + 1)) : "";
        const auto once = [](bool& flag) { return !std::exchange(flag, true); };
        if (core::http::headerNameEquals(name, "client_no_context_takeover") && !hasValue) {
            if (!once(result.clientNoContextTakeover))
                return false;
        } else if (core::http::headerNameEquals(name, "server_no_context_takeover") && !hasValue) {
            if (!once(result.serverNoContextTakeover))
                return false;
        } else if (core::http::headerNameEquals(name, "client_max_window_bits")) {
            if (!once(seenClientBits) || !parseWindowBits(value, result.clientWindowBits))
                return false;
        } else if (core::http::headerNameEquals(name, "server_max_window_bits")) {
            if (!once(seenServerBits) || !parseWindowBits(value, result.serverWindowBits))
                return false;
        } else {
            return false;
        }
    }
    result.accepted = true;
    out = result;
    return true;
}

} // namespace F2::websocket
