#pragma once

#include <string>

namespace F2::html {

// Whether a media source from the (untrusted) HTML, already joined with its base link, may be loaded: the
// name of an item of the texture atlases, or an http or https address (whole scheme, any case) with a host
// and nothing but printable ASCII. Anything else (local paths, other schemes, text that merely contains an
// address) is refused with a log line that gives its length and first bytes only.
bool isAllowedMediaSource(const std::string& source);

} // namespace F2::html
