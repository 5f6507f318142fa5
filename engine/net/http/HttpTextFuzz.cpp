// The parsers of text that comes from the network: URIs (and edits of them), Set-Cookie values and dates.
#include "engine/base/Logger.h"
#include "engine/net/http/Cookie.h"
#include "engine/net/http/HttpDate.h"
#include "engine/net/http/TrafficMask.h"
#include "engine/net/http/Uri.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        F2::setLogLevel(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    using namespace F2::core::http;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto newline = text.find('\n');
    const std::string first = text.substr(0, newline);
    const std::string rest = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    Uri uri(first);
    (void)maskUri(uri);
    if (auto cookie = parseSetCookie(uri, rest)) {
        if (cookie->hasLineBreak())
            __builtin_trap();
        (void)cookie->matches(uri);
    }
    Uri edited = uri;
    edited.setQuery(rest)
        .setPath(rest)
        .setPort(static_cast<std::uint16_t>(size))
        .setHost(rest)
        .setScheme(rest);
    for (int i = 0; i < Uri::ComponentCount; ++i) {
        const Uri::Range r = edited.range(Uri::Component(i));
        if (r.begin < 0 || r.end < r.begin || static_cast<std::size_t>(r.end) > edited.toString().size())
            __builtin_trap();
    }
    (void)parseHttpDate(text);
    (void)parseIso8601Date(text);
    (void)formatHttpDate(static_cast<TimePoint>(size) * 1000000007LL, 0);
    (void)maskBody(text);
    return 0;
}
