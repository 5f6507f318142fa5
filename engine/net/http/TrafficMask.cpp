#include "engine/net/http/TrafficMask.h"

#include "engine/text/StringUtils.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2::core::http {
namespace {

constexpr std::string_view kSecretParts[] = {"password", "passwd",     "pwd",    "secret",
                                             "token",    "session",    "ssid",   "auth",
                                             "cookie",   "credential", "apikey", "api_key"};

// "a=1&b=2" or "a=1; b=2" with the values of secret names (or of every name) masked.
std::string maskPairs(std::string_view text, std::string_view separator, bool everyValue) {
    std::string result;
    const std::vector<std::string> pairs = splitString(text, separator);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            result += separator;
        const std::string& pair = pairs[i];
        const auto equals = pair.find('=');
        if (equals == std::string::npos) {
            result += pair;
            continue;
        }
        const std::string name = unescapeText(trimWhitespace(std::string_view(pair).substr(0, equals)));
        result += pair.substr(0, equals + 1);
        result += everyValue || isSecretName(name) ? kMaskedValue : pair.substr(equals + 1);
    }
    return result;
}

// A query whose every value is secret: a piece without "=" is a value too.
std::string maskEveryValue(std::string_view query) {
    std::string result;
    for (const std::string& piece : splitString(query, "&")) {
        if (!result.empty())
            result += '&';
        const auto equals = piece.find('=');
        result += equals == std::string::npos ? std::string(kMaskedValue)
                                              : piece.substr(0, equals + 1) + kMaskedValue;
    }
    return result;
}

// Deeper than any message: the reader of messages stops at this depth as well. Masking reads JSON
// recursively, so a deeper text is shown by its size alone instead of overflowing the stack.
constexpr int kMaxMaskedDepth = 1000;

bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

void maskJson(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) {
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) {
            const std::string_view name(member.name.GetString(), member.name.GetStringLength());
            if (isSecretName(name) && !member.value.IsObject() && !member.value.IsArray() &&
                !member.value.IsNull())
                member.value.SetString(kMaskedValue, allocator);
            else
                maskJson(member.value, allocator);
        }
    } else if (value.IsArray()) {
        for (auto& item : value.GetArray())
            maskJson(item, allocator);
    }
}

} // namespace

bool isSecretName(std::string_view name) {
    const std::string lower = toLowerCopy(std::string(name));
    if (lower == "sid" || lower == "key")
        return true;
    for (const std::string_view part : kSecretParts) {
        if (lower.find(part) != std::string::npos)
            return true;
    }
    return false;
}

std::string maskCookieText(std::string_view cookieText) {
    return maskPairs(cookieText, "; ", true);
}

std::string maskUri(const Uri& uri) {
    return maskUri(uri, false);
}

std::string maskUri(const Uri& uri, bool everyQueryValue) {
    const std::string query = uri.query();
    const Uri::Range user = uri.range(Uri::User);
    if (query.empty() && user.empty())
        return uri.toString();
    Uri masked = uri;
    if (!query.empty())
        masked.setQuery(everyQueryValue ? maskEveryValue(query) : maskPairs(query, "&", false));
    // User information is a credential as a whole.
    std::string text = masked.toString();
    const Uri::Range userInfo{masked.range(Uri::User).begin,
                              std::max(masked.range(Uri::User).end, masked.range(Uri::Password).end)};
    if (!masked.range(Uri::User).empty())
        text.replace(static_cast<std::size_t>(userInfo.begin),
                     static_cast<std::size_t>(userInfo.end - userInfo.begin), kMaskedValue);
    return text;
}

std::string maskHeaderValue(std::string_view name, std::string_view value) {
    if (headerNameEquals(name, "cookie") || headerNameEquals(name, "set-cookie")) {
        // Only the name=value pair before the attributes of a Set-Cookie is secret.
        const auto attributes =
            headerNameEquals(name, "set-cookie") ? value.find(';') : std::string_view::npos;
        if (attributes == std::string_view::npos)
            return maskCookieText(value);
        return maskCookieText(value.substr(0, attributes)) + std::string(value.substr(attributes));
    }
    return isSecretName(name) ? std::string(kMaskedValue) : std::string(value);
}

std::map<std::string, std::string> maskHeaders(const Headers& headers) {
    std::map<std::string, std::string> result;
    for (const auto& [name, value] : headers)
        result[name] = maskHeaderValue(name, value);
    return result;
}

std::string maskBody(std::string_view body) {
    const std::string_view trimmed =
        std::string_view(body).substr(std::min(body.size(), body.find_first_not_of(" \t\r\n")));
    if (!trimmed.empty() && (trimmed.front() == '{' || trimmed.front() == '[')) {
        if (nestsDeeperThan(trimmed, kMaxMaskedDepth))
            return fmt::format("<{} bytes nested deeper than {} levels>", body.size(), kMaxMaskedDepth);
        rapidjson::Document document;
        document.Parse(body.data(), body.size());
        if (!document.HasParseError()) {
            maskJson(document, document.GetAllocator());
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            return std::string(buffer.GetString(), buffer.GetSize());
        }
    } else if (body.find('=') != std::string_view::npos &&
               body.find_first_of(" \r\n") == std::string_view::npos) {
        return maskPairs(body, "&", false);
    }
    return isSecretName(body) ? std::string(kMaskedValue) : std::string(body);
}

} // namespace F2::core::http
