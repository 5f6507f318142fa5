#pragma once

#include <string>
#include <string_view>

namespace F2::html {

// Whether the bytes are UTF-8 (RFC 3629: no overlong form, no surrogate, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The HTML view's encoding check: text that is not UTF-8 is read as Windows-1252 and written as UTF-8. The
// text comes from other users: the log line names its length and first bytes, never the whole of it.
// Returns whether the text was converted.
bool repairEncoding(std::string& html);

} // namespace F2::html
