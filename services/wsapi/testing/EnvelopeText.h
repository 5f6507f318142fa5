#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace F2::services::wsapi::testing {

// An envelope's text with its "local_time" value replaced by T, so that tables can spell envelopes out.
inline std::string normalisedEnvelope(std::string text) {
    static const std::string key = "\"local_time\":";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return text;
    const std::size_t start = at + key.size();
    std::size_t end = start;
    if (end < text.size() && text[end] == '-')
        ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return text.replace(start, end - start, "T");
}

inline std::string normalisedEnvelope(const std::vector<std::uint8_t>& bytes) {
    return normalisedEnvelope(std::string(bytes.begin(), bytes.end()));
}

} // namespace F2::services::wsapi::testing
