#pragma once

#include <string>
#include <string_view>

namespace F2::html {

// The base, then "/" when both are non-empty and neither has a slash where they meet, then the link.
std::string joinLink(std::string_view base, std::string_view link);

// Whether a link text from the (untrusted) HTML may be opened: the whole scheme is http, https, the
// program's own scheme or deeplink (ASCII case-insensitive), with a host, and no control character.
bool isSupportedLink(std::string_view text);

} // namespace F2::html
