#include "engine/ui/html/Links.h"

#include "engine/net/http/Uri.h"
#include "engine/ui/styles/StyleSheet.h"

#include <algorithm>
#include <array>

namespace F2::html {

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeCharacter(char c) {
    return isAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool equalsAsciiCaseless(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The text's scheme when it starts with one followed by "://", else empty.
std::string_view leadingScheme(std::string_view text) {
    if (text.empty() || !isAsciiAlpha(text.front()))
        return {};
    std::size_t end = 1;
    while (end < text.size() && isSchemeCharacter(text[end]))
        ++end;
    if (text.substr(end, 3) != "://")
        return {};
    return text.substr(0, end);
}

} // namespace

std::string joinLink(std::string_view base, std::string_view link) {
    std::string joined(base);
    if (!base.empty() && !link.empty() && base.back() != '/' && link.front() != '/')
        joined += '/';
    joined += link;
    return joined;
}

bool isSupportedLink(std::string_view text) {
    // Links come from other users' text: the scheme is compared whole, never searched for, so that
    // "xhttp://" or "foohttp+x://" reach no handler.
    static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https",
                                                                 ui::styles::StyleSheet::brand, "deeplink"};
    if (text.empty() || std::any_of(text.begin(), text.end(), isControl))
        return false;
    const std::string_view scheme = leadingScheme(text);
    if (std::none_of(kSchemes.begin(), kSchemes.end(),
                     [scheme](std::string_view allowed) { return equalsAsciiCaseless(scheme, allowed); }))
        return false;
    core::http::Uri uri;
    return uri.parse(std::string(text)) && !uri.host().empty();
}

} // namespace F2::html
