#include "engine/ui/html/EncodingRepair.h"

#include "engine/base/Logger.h"
#include "engine/text/Cp1252.h"

#include <utf8.h>

namespace F2::html {

namespace {

// What a log line may show of a text from other users: its first bytes (whole characters), then its length.
constexpr std::size_t kExcerptBytes = 32;

std::string excerpt(const std::string& text) {
    if (text.size() <= kExcerptBytes)
        return text;
    std::size_t cut = kExcerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

bool isValidUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

bool repairEncoding(std::string& html) {
    if (isValidUtf8(html))
        return false;
    std::string converted;
    converted.reserve(html.size() + html.size() / 2);
    cp1252ToUtf8(html.data(), html.data() + html.size(), converted);
    getLogger().error("Html with encoding other than utf8: '{}'!", excerpt(converted));
    html = std::move(converted);
    return true;
}

} // namespace F2::html
