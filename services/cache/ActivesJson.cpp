#include "services/cache/ActivesJson.h"

#include <charconv>

namespace F2::actives {

std::optional<std::int32_t> parseIdKey(std::string_view key) {
    std::int32_t value = 0;
    const char* end = key.data() + key.size();
    const auto [next, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc() || next != end)
        return std::nullopt;
    return value;
}

const json::JsonValue& memberOf(const json::JsonValue& object, std::string_view key) {
    if (object.isObject()) {
        for (const auto& [name, value] : object.asObject()) {
            if (name == key)
                return value;
        }
    }
    return json::JsonValue::nullValue();
}

std::int64_t integerOf(const json::JsonValue& value) {
    if (!value.isInteger())
        return 0;
    return value.isUInt64() ? static_cast<std::int64_t>(value.asUInt64()) : value.asInt64();
}

std::optional<std::int32_t> integerMember(const json::JsonValue& object, std::string_view key) {
    const json::JsonValue& value = memberOf(object, key);
    if (!value.isInteger())
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(integerOf(value)));
}

std::string localisationKey(const std::string& key) {
    static constexpr std::string_view from = "front.";
    static constexpr std::string_view to = "desktop.";
    std::size_t at = key.find(from);
    if (at == std::string::npos)
        return key;
    std::string result;
    result.reserve(key.size() + 2);
    std::size_t done = 0;
    while (at != std::string::npos) {
        result.append(key, done, at - done);
        result.append(to);
        done = at + from.size();
        at = key.find(from, done);
    }
    result.append(key, done, std::string::npos);
    return result;
}

std::string trimmedText(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string asciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace F2::actives
