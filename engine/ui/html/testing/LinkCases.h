#pragma once

#include <string_view>

namespace F2::html::testing {

// Link texts as they may come in other users' HTML: whether they may be opened, and what a click on an "a"
// with that "href" (and no base link) posts for opening; empty when nothing.
struct LinkCase {
    std::string_view text;
    bool supported;
    std::string_view opened;
};

inline constexpr LinkCase kLinkCases[] = {
    {"https://example.com/path?q=1#top", true, "https://example.com/path?q=1#top"},
    {"http://example.com", true, "http://example.com"},
    {"HTTPS://Example.com/x", true, "HTTPS://Example.com/x"},
    {"HtTp://example.com:8080/", true, "HtTp://example.com:8080/"},
    {"zurered://trade/asset?id=1", true, "zurered://trade/asset?id=1"},
    {"ZureRed://deposit", true, "ZureRed://deposit"},
    {"deeplink://open/deposit", true, "deeplink://open/deposit"},
    {"DEEPLINK://x", true, "DEEPLINK://x"},
    // Schemes that merely contain an allowed one.
    {"xhttp://example.com", false, ""},
    {"foohttp+x://example.com", false, ""},
    {"httpx://example.com", false, ""},
    {"https+evil://example.com", false, ""},
    {"myzurered://x", false, ""},
    {"deeplinks://x", false, ""},
    // Other schemes, with a host or without.
    {"ftp://example.com/file", false, ""},
    {"javascript:alert(1)", false, ""},
    {"javascript://example.com/%0Aalert(1)", false, ""},
    {"data:text/html,<script>alert(1)</script>", false, ""},
    {"file:///etc/passwd", false, ""},
    {"/etc/passwd", false, ""},
    // Without a host.
    {"https://", false, ""},
    {"https:///path", false, ""},
    {"deeplink:path", false, ""},
    {"https:example.com", false, ""},
    // Control characters anywhere.
    {"https://exa\tmple.com/", false, ""},
    {"https://example.com/\nSet-Cookie: x", false, ""},
    {"https://example.com/\r", false, ""},
    {"https://example.com/\x7f", false, ""},
    {"\x01https://example.com", false, ""},
    {" https://example.com", false, ""},
    // Mail links are no openable links; only "mailto:" exactly is a mail link.
    {"mailto:someone@example.com", false, "mailto:someone@example.com"},
    {"MAILTO:someone@example.com", false, ""},
    {"mailto", false, ""},
    {"", false, ""},
};

} // namespace F2::html::testing
